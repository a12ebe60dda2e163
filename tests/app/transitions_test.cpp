// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every transition of the game's state machine, played through the headless shell:
// each case drives the game from start-up to just past the transition and checks
// the state it lands in with the side effects that come with it.
#include <functional>

#include "app/headless_game.h"
#include "support/test_support.h"

namespace {

using scenario::board_of;
using scenario::clear_board;
using scenario::escape_to_pause;
using scenario::item_text;
using scenario::remove_pair;
using scenario::start_game;
using scenario::start_training;
using scenario::Value;

struct Case {
    std::string name;
    std::string script;  // ends with the dump that is checked
    std::string state;
    std::function<void(const Value&)> also = nullptr;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Transitions : public scenario::HeadlessGameBase<testing::TestWithParam<Case>> {};

TEST_P(Transitions, LandsInTheExpectedState) {
    const Case& c = GetParam();
    const scenario::GameRun run = play(c.script);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.dumps.empty()) << run.errors;
    const Value& dump = run.last();
    EXPECT_EQ(dump["state"].str(), c.state);
    EXPECT_TRUE(dump["fatal"].items.empty());
    if (c.also) c.also(dump);
}

// From the main menu, training chosen and its rules screen shown.
const std::string to_rules = "frames 1\nclick_item main 4\nframes 2\n";
// Training ended from its first exercise: the end screen.
const std::string to_training_end = start_training() + "click_item training 7\nframes 2\n";
// A game kept by a close in its pause menu, and "Новая игра" over it: the question.
const std::string to_question =
    start_game() + escape_to_pause() + "close\nframes 1\nclick_item main 4\nframes 2\n";
// A game ended with a score that enters the table: the name entry.
const std::string to_name_entry =
    start_game() + escape_to_pause() + "click_item continue 5\nframes 1\n";
// The mouse over "<< Меню", lighting it, and its click: the pause menu.
const std::string pause_by_button = start_game() + "move 60 20\nframes 1\nclick 60 20\nframes 1\n";

const Case cases[] = {
    {"StartUpShowsTheMainMenu", "frames 1\ndump\n", "MAIN_MENU",
     [](const Value& d) { EXPECT_EQ(d["title"].str(), "Ворпы 1.25"); }},
    // A game left from its pause menu first, so that the new game has something to reset;
    // the game it kept is given up when asked.
    {"MainMenuNewGame",
     start_game() + escape_to_pause() +
         "close\nframes 1\nclick_item main 4\nframes 1\nclick_item really 6\nframes 1\ndump\n",
     "NEW_STAGE",
     [](const Value& d) {
         EXPECT_EQ(d["score"].num(), 0);
         EXPECT_EQ(d["stage_bonus"].num(), 300);
         EXPECT_EQ(d["board_mode"].num(), 0);
     }},
    {"MainMenuTraining", "frames 1\nclick_item main 4\nframes 1\ndump\n", "TRAINING_NEXT",
     [](const Value& d) { EXPECT_EQ(d["training_level"].num(), -1); }},
    {"MainMenuScores", "frames 1\nclick_item main 5\nframes 1\ndump\n", "SCORE_SCREEN"},
    {"MainMenuExit", "frames 1\nclick_item main 6\nframes 1\ndump\n", "QUIT"},
    {"MainMenuOtherItemDoesNothing", "frames 1\nclick_item main 1\nframes 1\ndump\n", "MAIN_MENU"},
    {"NewStageDealsAndPlays", start_game() + "dump\n", "PLAY",
     [](const Value& d) {
         EXPECT_EQ(d["tiles_left"].num(), 144);
         EXPECT_GT(d["open_pairs"].num(), 0);
         EXPECT_EQ(d["score"].num(), 300);
         EXPECT_EQ(d["stage_bonus"].num(), 250);
         EXPECT_EQ(d["board_mode"].num(), 1);
         EXPECT_EQ(d["player_name"].str(), "");
     }},
    {"PlayEscape", start_game() + escape_to_pause() + "dump\n", "PAUSE_MENU"},
    {"PlayClickOnMenuButton", start_game() + "click 179 47\nframes 1\ndump\n", "PAUSE_MENU"},
    {"PlayClickBesideMenuButton", start_game() + "click 180 47\nframes 1\ndump\n", "PLAY"},
    {"PlayClickBelowMenuButton", start_game() + "click 10 48\nframes 1\ndump\n", "PLAY"},
    {"PlayBoardCleared", start_game() + clear_board() + "dump\n", "PAUSE_MENU",
     [](const Value& d) {
         EXPECT_EQ(d["tiles_left"].num(), 0);
         EXPECT_EQ(d["score"].num(), 310);
     }},
    {"PauseContinue", start_game() + escape_to_pause() + "click_item continue 3\nframes 1\ndump\n",
     "PLAY", [](const Value& d) { EXPECT_EQ(d["tiles_left"].num(), 144); }},
    {"PauseContinueAfterClearedBoard",
     start_game() + clear_board() + "click_item continue 3\nframes 1\ndump\n", "NEW_STAGE"},
    {"PauseHint", start_game() + escape_to_pause() + "click_item continue 4\nframes 1\ndump\n",
     "HINT_PROMPT"},
    {"PauseEndWithHighScore",
     start_game() + "type xy\nchar 9\nframes 3\n" + escape_to_pause() +
         "click_item continue 5\nframes 1\ndump\n",
     "NAME_ENTRY",
     [](const Value& d) {
         EXPECT_EQ(d["typed_chars"].str(), "");
         EXPECT_EQ(d["last_control_char"].num(), 0);
     }},
    {"PauseEndWithLowScore",
     start_game() + "wait 150000\nframes 1\n" + escape_to_pause() +
         "click_item continue 5\nframes 1\ndump\n",
     "MAIN_MENU", [](const Value& d) { EXPECT_EQ(d["score"].num(), 150); }},
    {"HintPromptYes",
     start_game() + escape_to_pause() +
         "click_item continue 4\nframes 1\nclick_item help 4\nframes 1\ndump\n",
     "PLAY",
     [](const Value& d) {
         EXPECT_EQ(d["score"].num(), 290);
         EXPECT_EQ(d["hint_cost"].num(), 20);
     }},
    // A tile selected before the prompt: the prompt drops the selection.
    {"HintPromptNo",
     start_game() + "click_cell 3 3\nframes 1\n" + escape_to_pause() +
         "click_item continue 4\nframes 1\nclick_item help 5\nframes 1\ndump\n",
     "PLAY",
     [](const Value& d) {
         EXPECT_EQ(d["score"].num(), 300);
         EXPECT_EQ(d["hint_cost"].num(), 10);
         EXPECT_EQ(d["no_selection"].num(), 1);
     }},
    {"NameEntryEnter",
     start_game() + escape_to_pause() +
         "click_item continue 5\nframes 1\ntype Ann\nchar 13\nframes 5\ndump\n",
     "SCORE_SCREEN",
     [](const Value& d) {
         EXPECT_EQ(d["scores"][7][0].str(), "Лена");
         EXPECT_EQ(d["scores"][8][0].str(), "Ann");
         EXPECT_EQ(d["scores"][8][1].num(), 300);
     }},
    {"ScoreScreenClick", "frames 1\nclick_item main 5\nframes 1\nclick 5 5\nframes 1\ndump\n",
     "MAIN_MENU"},
    {"TrainingNextShowsRules", to_rules + "dump\n", "TRAINING_RULES",
     [](const Value& d) {
         EXPECT_EQ(d["training_level"].num(), -1);
         EXPECT_EQ(item_text(d, "back", 8), "Начать тренировку");
     }},
    {"TrainingRulesClick", to_rules + "click 5 5\nframes 1\ndump\n", "TRAINING_NEXT",
     [](const Value& d) {
         EXPECT_EQ(d["training_level"].num(), 0);
         EXPECT_EQ(item_text(d, "back", 8), "Назад");
     }},
    {"TrainingNextDeals", start_training() + "dump\n", "TRAINING_PLAY",
     [](const Value& d) {
         EXPECT_EQ(d["training_level"].num(), 1);
         EXPECT_EQ(d["tiles_left"].num(), 16);
         EXPECT_EQ(d["score"].num(), 0);
     }},
    {"TrainingHintWhileTilesRemain", start_training() + "click_item training 6\nframes 1\ndump\n",
     "TRAINING_PLAY",
     [](const Value& d) {
         EXPECT_EQ(d["hint_cost"].num(), 10);
         EXPECT_EQ(d["score"].num(), 0);
     }},
    {"TrainingNextAfterClearedBoard",
     start_training() + clear_board() + "click_item training 6\nframes 1\ndump\n", "TRAINING_NEXT",
     [](const Value& d) { EXPECT_EQ(d["training_level"].num(), 1); }},
    {"TrainingEndItem", start_training() + "click_item training 7\nframes 1\ndump\n",
     "TRAINING_NEXT", [](const Value& d) { EXPECT_EQ(d["training_level"].num(), 10); }},
    {"TrainingEscapeEndsTraining", start_training() + "escape down\nframes 1\nescape up\ndump\n",
     "TRAINING_NEXT", [](const Value& d) { EXPECT_EQ(d["training_level"].num(), 10); }},
    {"TrainingNextPastLastLevel", to_training_end + "dump\n", "TRAINING_END",
     [](const Value& d) { EXPECT_EQ(item_text(d, "back", 8), "Дальше"); }},
    {"LastExerciseEndsByItself",
     start_training() + clear_board() + "click_item training 6\nframes 2\n" + clear_board() +
         "click_item training 6\nframes 2\n" + clear_board() + "frames 1\ndump\n",
     "TRAINING_NEXT", [](const Value& d) { EXPECT_EQ(d["training_level"].num(), 3); }},
    {"TrainingEndClick", to_training_end + "click 5 5\nframes 1\ndump\n", "MAIN_MENU",
     [](const Value& d) { EXPECT_EQ(item_text(d, "back", 8), "Назад"); }},

    // Escape goes one step back where nothing else gives it a meaning, and is one press
    // however long it is held.
    {"PauseEscapeGoesOnWithTheGame",
     start_game() + escape_to_pause() + "frames 1\n" + escape_to_pause() + "dump\n", "PLAY",
     [](const Value& d) { EXPECT_EQ(d["tiles_left"].num(), 144); }},
    {"PauseEscapeAfterClearedStageDealsTheNext",
     start_game() + clear_board() + escape_to_pause() + "frames 1\ndump\n", "PLAY",
     [](const Value& d) {
         EXPECT_EQ(d["board_mode"].num(), 2);
         EXPECT_EQ(d["tiles_left"].num(), 144);
     }},
    {"HintPromptEscapeAnswersNo",
     start_game() + "click_cell 3 3\nframes 1\nkey h\nframes 2\n" + escape_to_pause() + "dump\n",
     "PLAY",
     [](const Value& d) {
         EXPECT_EQ(d["score"].num(), 300);
         EXPECT_EQ(d["hint_cost"].num(), 10);
         EXPECT_EQ(d["no_selection"].num(), 1);
     }},
    {"QuestionEscapeAnswersNo", to_question + escape_to_pause() + "frames 1\ndump\n", "MAIN_MENU",
     [](const Value& d) { EXPECT_TRUE(d["saved_game"].flag); }},
    {"ScoreScreenEscape", "frames 1\nclick_item main 5\nframes 1\n" + escape_to_pause() + "dump\n",
     "MAIN_MENU"},
    {"TrainingRulesEscapeLeavesTraining", to_rules + escape_to_pause() + "frames 1\ndump\n",
     "MAIN_MENU",
     [](const Value& d) {
         EXPECT_EQ(item_text(d, "back", 8), "Назад");
         EXPECT_EQ(d["training_level"].num(), -1);
     }},
    {"TrainingEndEscape", to_training_end + escape_to_pause() + "dump\n", "MAIN_MENU",
     [](const Value& d) { EXPECT_EQ(item_text(d, "back", 8), "Назад"); }},
    {"MainMenuEscapeDoesNothing", "frames 1\n" + escape_to_pause() + "frames 1\ndump\n",
     "MAIN_MENU"},
    {"NameEntryEscapeDoesNothing", to_name_entry + escape_to_pause() + "frames 1\ndump\n",
     "NAME_ENTRY", [](const Value& d) { EXPECT_EQ(d["player_name"].str(), ""); }},
    // Held, the pause menu stays.
    {"HeldEscapeIsOnePress", start_game() + "escape down\nframes 6\nescape up\nframes 1\ndump\n",
     "PAUSE_MENU"},
    // The key's character comes frames after the key was seen down, behind the pointer's
    // moves: still one press.
    {"EscapeCharacterBehindOtherMessagesIsTheSamePress",
     start_game() + "move 300 300\nmove 301 300\nmove 302 300\n" +
         "escape down\nframes 6\nescape up\nframes 1\ndump\n",
     "PAUSE_MENU"},
    // A press too short for any frame to see the key down still comes as its character,
    // and so does a second press before a frame saw the first let go.
    {"EscapeCharacterAloneIsAPress", start_game() + "char 27\nframes 1\ndump\n", "PAUSE_MENU"},
    {"EscapePressedAgainBeforeAFrameSawItUp",
     start_game() + "escape down\nframes 1\nescape up\nescape down\nframes 1\nescape up\n" +
         "frames 1\ndump\n",
     "PLAY"},

    // A menu a key opened lights its first choice for Enter; one the mouse opened lights
    // what lies under the pointer.
    {"EscapeOpensThePauseMenuWithContinueLit",
     start_game() + escape_to_pause() + "frames 1\ndump\n", "PAUSE_MENU",
     [](const Value& d) { EXPECT_EQ(d["highlight"].num(), 3); }},
    {"EnterRightAfterEscapeGoesOn",
     start_game() + escape_to_pause() + "key enter\nframes 1\ndump\n", "PLAY"},
    {"MenuButtonOpensThePauseMenuWithNothingLit", pause_by_button + "frames 1\ndump\n",
     "PAUSE_MENU", [](const Value& d) { EXPECT_EQ(d["highlight"].kind, Value::Kind::null); }},
    {"EscapeBackToTheMainMenuLightsNewGame",
     "frames 1\nclick_item main 5\nframes 1\n" + escape_to_pause() + "frames 1\ndump\n",
     "MAIN_MENU", [](const Value& d) { EXPECT_EQ(d["highlight"].num(), 3); }},
    {"EnterOnTrainingLightsTheRulesButton",
     "frames 1\nkey down\nframes 1\nkey down\nframes 1\nkey enter\nframes 3\ndump\n",
     "TRAINING_RULES", [](const Value& d) { EXPECT_EQ(d["highlight"].num(), 8); }},

    // The light follows the pointer only while it is over the window.
    {"MenuButtonUnlitWhenThePointerLeftTheWindow",
     pause_by_button + "leave\n" + escape_to_pause() + "frames 1\ndump\n", "PLAY",
     [](const Value& d) {
         EXPECT_EQ(d["menu_button_lit"].num(), 0);
         EXPECT_EQ(d["pointer_inside"].num(), 0);
     }},
    {"MenuButtonLitWhileThePointerStaysOnIt",
     pause_by_button + escape_to_pause() + "frames 1\ndump\n", "PLAY",
     [](const Value& d) { EXPECT_EQ(d["menu_button_lit"].num(), 1); }},
    {"MenuItemUnlitWhenThePointerLeftTheWindow",
     "frames 1\nmove 324 232\nframes 1\nleave\nframes 1\ndump\n", "MAIN_MENU",
     [](const Value& d) { EXPECT_EQ(d["highlight"].kind, Value::Kind::null); }},
    {"PointerBackOverTheWindowLightsAgain",
     "frames 1\nmove 324 232\nframes 1\nleave\nframes 1\nmove 324 232\nframes 1\ndump\n",
     "MAIN_MENU", [](const Value& d) { EXPECT_EQ(d["highlight"].num(), 4); }},
};

INSTANTIATE_TEST_SUITE_P(Game, Transitions, testing::ValuesIn(cases), test_support::CaseName());

}  // namespace
