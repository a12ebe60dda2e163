// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The repaint of every screen, the score panel and the menu button.
#include <initializer_list>
#include <iterator>
#include <vector>

#include "base/language.h"
#include "board/board.h"
#include "board/open_pairs.h"
#include "flow/board_play.h"
#include "flow/board_view.h"
#include "flow/flow.h"
#include "flow/pictures.h"
#include "graphics/drawing.h"
#include "menu/menu_items.h"
#include "menu/windowmenu.h"
#include "platform/cp1251.h"
#include "platform/desktop.h"
#include "scores/score_screen.h"
#include "scores/score_table.h"
#include "sound/effects.h"
#include "sound/music.h"

namespace flow {

namespace {

// Paints each game screen from the flow's current state. redraw_state picks, by game state, the
// backdrop picture, the texts laid over it and the menu drawn last, and it ends by setting the
// window title. Board screens draw the board first, then the score panel and menu button over it,
// and the cursor last so nothing covers it. Menu screens lay the prompt, pause or main-menu texts
// over their picture before the menu draws its items. draw_score_panel keeps the score it last
// showed in the flow state, so it can play a sound once when the score falls past a threshold.
constexpr platform::Colour shadow_grey = platform::rgb(128, 128, 128);
constexpr platform::Colour prompt_green = platform::rgb(0, 255, 128);
constexpr platform::Colour rose = platform::rgb(255, 128, 128);
constexpr platform::Colour score_red = platform::rgb(255, 0, 0);
constexpr platform::Colour score_yellow = platform::rgb(255, 255, 0);
constexpr platform::Colour score_green = platform::rgb(0, 255, 0);
constexpr platform::Colour button_green = platform::rgb(0, 255, 0);

// A fixed-width face, so a text's width is its length times text_width, which is how
// draw_score_panel reckons the score's place.
const char* const text_face = "Courier New";

// The pause and training menus' offer of a hint.
const char* show_hint_text() {
    return localized("Показать подсказку"_cp1251, "Show a hint");
}

// The font of this screen's texts: text width by cell height - 6.
Font text_font(platform::Window& window) {
    return Font(&window.dc(), flow_state().text_width, rules::rules_state().cell_height - 6,
                text_face);
}

void show_picture(platform::Window& window, const Picture& picture) {
    picture.draw_to_window(window, 0, 0, platform::SRCCOPY);
}

void show_menu_title() {
    platform::desktop().set_window_title(rules::rules_state().title_text.c_str());
}

// A line centred at y in its colour over its grey shadow two pixels lower.
void centred_with_shadow(Font& font, int y, const String& text, platform::Colour colour) {
    font.draw_centered(y + 2, text, shadow_grey, platform::TRANSPARENT);
    font.draw_centered(y, text, colour, platform::TRANSPARENT);
}

// A prompt's lines over its menu: plain text in the text font, the first at y 170 and
// each next one `step` lower.
void draw_prompt_lines(platform::Window& window, std::initializer_list<String> lines, int step) {
    Font font = text_font(window);
    int y = 170;
    for (const String& line : lines) {
        centred_with_shadow(font, y, line, prompt_green);
        y += step;
    }
}

void draw_hint_prompt(platform::Window& window) {
    // The String() in the middle turns the sum into a String, so the integer cost appends as
    // digits rather than moving the char pointer that localized returns.
    const String cost = localized("Вы потеряте "_cp1251, "You will lose ") + String() +
                        rules::rules_state().hint_cost + localized(" очков"_cp1251, " points");
    draw_prompt_lines(
        window, {localized("Будут показаны два ворпа"_cp1251, "Two vorps will be shown"), cost},
        50);
}

// The question before a new game replaces the kept one says what the new game costs.
void draw_new_game_question(platform::Window& window) {
    draw_prompt_lines(window,
                      {localized("Вы уверены?"_cp1251, "Are you sure?"),
                       localized("Незаконченная игра"_cp1251, "The unfinished game"),
                       localized("будет потеряна."_cp1251, "will be lost.")},
                      48);
}

// While tiles remain, item 4 offers a hint; once the stage is cleared it is empty and
// the score stands in its place in large rose digits outlined in grey.
void draw_pause_items(platform::Window& window) {
    windowmenu& menu = menu_state().continue_menu;
    // With tiles on the board the item is only relabelled, and the menu draws it like the others.
    if (rules::rules_state().tiles_left > 0) {
        menu.set_item_text(menu_items::pause::hint, show_hint_text());
        return;
    }
    // Blanking the item keeps menu.draw from writing a hint where the score is about to stand.
    menu.set_item_text(menu_items::pause::hint, "");
    const String text = String() + rules::rules_state().score;
    // The score is raised a third of a cell above the item's top; for example, with a 30-pixel
    // cell and the item's top at 250, y is 240.
    const int y =
        menu.item_rect(menu_items::pause::hint).top - rules::rules_state().cell_height / 3;
    const int w = rules::rules_state().cell_width, h = rules::rules_state().cell_height;
    // The outline font is 4 pixels larger each way and is drawn first, so the rose digits drawn
    // over it leave a grey rim.
    Font outline(&window.dc(), 4 + 2 * w, 4 + 2 * h, text_face);
    outline.draw_centered(y, text, shadow_grey, platform::TRANSPARENT);
    Font digits(&window.dc(), 2 * w, 2 * h, text_face);
    digits.draw_centered(y + 2, text, rose, platform::TRANSPARENT);
}

// While a game is kept, "Продолжить игру" stands first in the main menu and the file's
// items one place lower each; otherwise the file's items stand where the file puts them.
void show_main_items() {
    namespace items = menu_items::main;
    FlowState& f = flow_state();
    windowmenu& menu = menu_state().main_menu;
    std::vector<String>& own = f.main_file_texts;
    // The file's own texts are taken from the menu the first time a kept game needs them moved.
    // They are read back by item number, so the copy keeps the menu's indexing. With no kept game
    // and no copy yet, the menu still holds the file's texts.
    if (own.empty()) {
        if (!f.kept_game) return;
        own.assign(std::begin(menu.item_texts), std::end(menu.item_texts));
    }
    // Each repaint first puts every place back to the file's text, including the blank place after
    // quit. Without this, shifting texts that were already shifted would move them down again, and
    // the menu would not return to the file's layout once no game is kept.
    for (int item = items::new_game; item <= items::kept_place(items::quit); ++item)
        menu.set_item_text(item, own[static_cast<std::size_t>(item)]);
    if (!f.kept_game) return;
    // For example, new_game's text (item 3) goes to place 4, and quit's text (item 6) goes to
    // place 7, the blank one.
    for (int item = items::new_game; item <= items::quit; ++item)
        menu.set_item_text(items::kept_place(item), own[static_cast<std::size_t>(item)]);
    // resume is new_game's place, which the shift has just emptied.
    menu.set_item_text(items::resume, localized("Продолжить игру"_cp1251, "Continue game"));
}

// A speaker struck through, its right edge at x: drawn on the panel while the sound is
// off, in the texts' colours over a grey shadow like theirs.
void draw_mute_mark(platform::Window& window, int right) {
    platform::DrawContext& dc = window.dc();
    const auto speaker = [&](int x, int y, platform::Colour colour, platform::Colour cross) {
        platform::fill_rect(dc, x, y + 10, x + 6, y + 20, colour);
        {
            // The one-pixel pen lives only in this block, so it is gone before the three-pixel pen
            // for the cross is made.
            Pen pen(&dc, platform::PS_SOLID, 1, colour);
            // The cone widens from the body's height to 28 pixels.
            for (int dx = 0; dx <= 8; ++dx) {
                platform::move_to(dc, x + 6 + dx, y + 10 - dx);
                platform::line_to(dc, x + 6 + dx, y + 21 + dx);
            }
        }
        Pen pen(&dc, platform::PS_SOLID, 3, cross);
        platform::move_to(dc, x + 19, y + 9);
        platform::line_to(dc, x + 29, y + 21);
        platform::move_to(dc, x + 19, y + 21);
        platform::line_to(dc, x + 29, y + 9);
    };
    // The cross reaches x + 29, so the mark ends about one pixel short of right.
    const int x = right - 30, y = 9;
    // The grey copy is drawn first and two pixels down and right, so the white speaker and red
    // cross cover most of it.
    speaker(x + 2, y + 2, shadow_grey, shadow_grey);
    speaker(x, y, platform::rgb(255, 255, 255), score_red);
}

}  // namespace

// States with no menu on screen, such as PLAY and NAME_ENTRY, give null, and callers must check
// for it.
windowmenu* menu_on_screen(std::int32_t game_state) {
    MenuState& menus = menu_state();
    switch (game_state) {
        case MAIN_MENU:
            return &menus.main_menu;
        case PAUSE_MENU:
            return &menus.continue_menu;
        case HINT_PROMPT:
            return &menus.help_menu;
        case CONFIRM_NEW_GAME:
            return &menus.really_menu;
        case TRAINING_RULES:
        case TRAINING_END:
        case SCORE_SCREEN:
            return &menus.back_menu;
        case TRAINING_PLAY:
            return &menus.training_menu;
        default:
            return nullptr;
    }
}

void redraw_state(platform::Window& window) {
    FlowState& f = flow_state();
    MenuState& menus = menu_state();
    ScreenPictures& pictures = screen_pictures();
    // Whatever the frame stood on is painted over.
    forget_cursor_pixels();
    switch (f.game_state) {
        case PLAY:
            // Board first, then the panel and button over its top row, then the cursor, so the
            // cursor is never painted over.
            draw_board(window);
            draw_score_panel(window);
            draw_menu_button(window, button_green);
            paint_cursor(window);
            show_board_title();
            break;
        case TRAINING_PLAY:
            draw_board(window);
            // When no tiles are left there is nothing to hint, and the same item leads on instead.
            menus.training_menu.set_item_text(menu_items::training::hint,
                                              rules::rules_state().tiles_left > 0
                                                  ? show_hint_text()
                                                  : localized("Продолжить"_cp1251, "Continue"));
            menus.training_menu.draw(window);
            paint_cursor(window);
            show_board_title();
            break;
        case MAIN_MENU:
            show_picture(window, pictures.menu_picture);
            show_main_items();
            menus.main_menu.draw(window);
            show_menu_title();
            break;
        case CONFIRM_NEW_GAME:
            show_picture(window, pictures.menu_picture);
            draw_new_game_question(window);
            menus.really_menu.draw(window);
            show_menu_title();
            break;
        case TRAINING_RULES:
            show_picture(window, pictures.rules_picture);
            menus.back_menu.draw(window);
            show_menu_title();
            break;
        case TRAINING_END:
            show_picture(window, pictures.rules_end_picture);
            menus.back_menu.draw(window);
            show_menu_title();
            break;
        case HINT_PROMPT:
            show_picture(window, pictures.menu_picture);
            draw_hint_prompt(window);
            menus.help_menu.draw(window);
            show_menu_title();
            break;
        case PAUSE_MENU:
            show_picture(window, pictures.menu_picture);
            draw_pause_items(window);
            menus.continue_menu.draw(window);
            show_menu_title();
            break;
        case SCORE_SCREEN:
            show_picture(window, pictures.score_picture);
            menus.back_menu.draw(window);
            // The scores are drawn after the back menu and one pixel smaller than the cell height
            // passed for name entry.
            score_table().draw_scores(window.dc(), f.text_width,
                                      rules::rules_state().cell_height - 5);
            show_menu_title();
            break;
        case NAME_ENTRY:
            show_picture(window, pictures.menu_picture);
            // Name entry draws no menu; menu_on_screen gives null for it.
            draw_name_entry(window, f.player_name, f.text_width, rules::rules_state().cell_height);
            show_menu_title();
            break;
        // An unknown state leaves the window as it was, apart from the forgotten cursor pixels.
        default:
            break;
    }
}

void draw_score_panel(platform::Window& window) {
    FlowState& f = flow_state();
    Font font = text_font(window);
    const std::int32_t score = rules::rules_state().score;
    // Above 300 the score is green, from 101 to 300 yellow, and 100 or less red.
    const platform::Colour colour = score > 300   ? score_green
                                    : score > 100 ? score_yellow
                                                  : score_red;
    // panel_score is the score last drawn, so the sound plays once when the score falls to 0 or
    // from above 100 to 100 or less, not on every repaint. For example, 120 to 90 plays it, and 90
    // to 80 does not; 120 to 0 meets both tests but plays once.
    if ((score == 0 && f.panel_score > 0) || (score <= 100 && f.panel_score > 100))
        play_effect(Effect::VZDOH);
    f.panel_score = score;
    // Columns 8 to 17 of the backdrop's top row are copied back so the old score text disappears
    // before the new one is drawn.
    for (int column = 8; column < 18; ++column)
        board_pictures().game_backdrop_cells[column][0].draw_to_window(
            window, column * rules::rules_state().cell_width, 0, platform::SRCCOPY);
    // As with the hint cost, String() makes the score append as digits.
    const String text = localized("Счет: "_cp1251, "Score: ") + String() + score;
    // The text is right-aligned with one character to spare; for example, "Score: 250" (10
    // characters) with text_width 10 in a 640-pixel window starts at 640 - 110 = 530.
    const int x = f.window_width - (text.length() + 1) * f.text_width;
    draw_text(window, x + 2, 5, text, shadow_grey, platform::TRANSPARENT);
    draw_text(window, x, 3, text, colour, platform::TRANSPARENT);
    // The mute mark's right edge sits one character left of the score text.
    if (music().muted) draw_mute_mark(window, x - f.text_width);
}

void draw_menu_button(platform::Window& window, platform::Colour colour) {
    const int tw = flow_state().text_width;
    Font font = text_font(window);
    const char* const text = localized("<< Меню"_cp1251, "<< Menu");
    // The shadow is two pixels right of and below the coloured text, as in the score panel.
    draw_text(window, tw + 2, 5, text, shadow_grey, platform::TRANSPARENT);
    draw_text(window, tw, 3, text, colour, platform::TRANSPARENT);
}

}  // namespace flow
