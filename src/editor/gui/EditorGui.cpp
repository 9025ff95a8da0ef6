/*
 * Draws the level editor with Dear ImGui on the SDL window and turns keys, mouse and buttons into
 * calls on MapEditor, which holds the level. An SDL event watch gathers input into one shared Gui
 * record, and a render-phase hook builds the window from that record and the editor's state, using
 * up what was gathered. Saving over a level or leaving one with unsaved changes first puts a
 * question in the record; the dialog code shows it, and the stored callback runs once it is
 * answered. Install has to succeed before input or frames are handled, and Shutdown takes
 * everything down while the renderer still exists.
 */
#include "editor/gui/EditorGui.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include "editor/BotCheck.h"
#include "editor/EditorScene.h"
#include "editor/MapEditor.h"
#include "pieces/CandyCooldown.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"

namespace {

// --- state of the panels ------------------------------------------------------

struct Gui {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The number Engine::AddHook returned; 0 means there is no hook to remove.
    int renderHook = 0;
    bool started = false;
    // Owned here and destroyed in Shutdown, so other code must not keep a pointer past that.
    std::map<std::string, SDL_Texture*> pictures;

    // The cell last painted in the current drag, so a drag paints each cell once.
    int strokeX = -1, strokeY = -1;
    // True from BeginStroke to EndStroke, also while the pointer is outside the grid with the
    // button held.
    bool stroking = false;
    // What waits for the designer's answer in a dialog.
    enum class Ask { None, Problems, Replace, Unsaved, PlayTestUnsaved };
    Ask ask = Ask::None;
    // False until OpenPopup has been called for the current question. Code that sets ask must
    // clear this as well, or the new dialog never opens.
    bool askOpened = false;
    std::vector<std::string> problems;
    // Called only after OnSave succeeds. RequestSave replaces it even with an empty one, so what a
    // cancelled dialog left behind cannot run after a later save.
    std::function<void()> afterSave;  // what a save asked for by a dialog leads to
    std::function<void()> pending;    // what an unsaved-changes dialog guards
    char levelField[8] = "";
    BotCheck bot;
    // The level number at the start of the check, because the designer can move to another level
    // while it runs.
    int botLevel = 0;
    // Keys pressed since the last frame. Taken from the events themselves, so
    // a key pressed and let go within one frame still counts.
    std::vector<SDL_Keysym> keys;
    // The pointer as the window's events tell it (a drag is followed even
    // when the pointer's state is polled between its moves).
    ImVec2 pointer{-1, -1};
    bool leftDown = false;
    bool pressed = false;  // went down since the last frame
    ImVec2 downAt{-1, -1};
    // Where the pointer went with the button held since the last frame, so a
    // quick drag paints every cell it crossed even when a frame is slow.
    std::vector<ImVec2> trail;
    // Where the last painted stretch of the drag ended, and so where the next one begins, even
    // across frames.
    ImVec2 lastPainted{-1, -1};
    // The play-test leaves the editor's scene, so it waits until the panels are drawn.
    bool playTestAsked = false;
};

// The one record shared by the event watch, the render hook and the panels. It is built on first
// use, so it does not depend on the order in which globals are initialised.
Gui& G() {
    static Gui gui;
    return gui;
}

constexpr ImU32 kHoleColour = IM_COL32(34, 30, 48, 255);
constexpr ImU32 kSelected = IM_COL32(255, 196, 40, 255);
// The longer side of a loaded texture in pixels; DrawPicture scales from there to the size on
// screen.
constexpr float kPictureSize = 128;

// A picture of the game's art folder as a texture ImGui can draw, or nullptr.
SDL_Texture* Picture(const std::string& name) {
    if (name.empty()) return nullptr;
    Gui& g = G();
    auto it = g.pictures.find(name);
    if (it != g.pictures.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (Sprites::Exists(name)) {
        Vector2 natural = Sprites::PixelSize(name);
        // Only the longer side is given; 0 lets the loader work out the other from the picture's
        // proportions. A natural size of 256 x 64 gives w = 128 and h = 0, and so a surface of 128
        // x 32.
        int w = natural.x >= natural.y ? int(kPictureSize) : 0;
        int h = natural.x >= natural.y ? 0 : int(kPictureSize);
        if (SDL_RWops* rw = SDL_RWFromFile(Sprites::PathOf(name).c_str(), "rb")) {
            if (SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h)) {
                texture = SDL_CreateTextureFromSurface(g.renderer, s);
                if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_FreeSurface(s);
            }
            // The loader does not close the stream, so it is closed here whether or not the
            // picture could be decoded.
            SDL_RWclose(rw);
        }
    }
    if (!texture) Log::Warning("editor: the picture '" + name + "' cannot be shown");
    // A failure is stored too, as nullptr. Without that entry a missing picture would be looked
    // for and logged again on every frame that draws it.
    g.pictures[name] = texture;
    return texture;
}

// Draws a picture into a square, keeping its shape.
void DrawPicture(ImDrawList* list, const std::string& name, ImVec2 min, ImVec2 max, ImU32 tint = IM_COL32_WHITE) {
    SDL_Texture* t = Picture(name);
    if (!t) return;
    int w = 1, h = 1;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    float bw = max.x - min.x, bh = max.y - min.y;
    // The smaller ratio makes the whole picture fit. A 128 x 32 texture in a 64 x 64 square gives
    // k = min(0.5, 2) = 0.5, so it is drawn 64 x 32 with 16 pixels free above and below.
    float k = std::min(bw / float(w), bh / float(h));
    float dw = float(w) * k, dh = float(h) * k;
    ImVec2 a{min.x + (bw - dw) / 2, min.y + (bh - dh) / 2};
    list->AddImage(t, a, {a.x + dw, a.y + dh}, {0, 0}, {1, 1}, tint);
}

// Layer tools are asked first, because their icon comes from the layer type. Other tools are
// copied into a piece record for PieceIcon to look up. An empty result makes Palette draw a button
// with text.
std::string ToolPicture(const MEObject& tool) {
    MapEditor* editor = MapEditor::Instance();
    if (tool.IsBottomTool()) return MapEditor::BottomIcon(tool.m_BottomType);
    if (tool.IsUpperTool()) return editor->UpperIcon(tool.m_UpperType);
    MapObject kind;
    kind.m_ID = tool.m_ID;
    kind.m_HP = tool.m_HP;
    kind.m_Color = tool.m_Color;
    kind.m_SpecialType = tool.m_SpecialType;
    return editor->PieceIcon(kind);
}

// The table is indexed by the colour's value less one, so it has to follow the order of the enum:
// value 1 gives candy_change_blue and value 6 candy_change_yellow. A value outside 1 to 6 gives an
// empty name, for which nothing is drawn.
std::string ChangeColourMarker(OBJECT_COLOR c) {
    static const char* names[] = {"blue", "green", "orange", "purple", "red", "yellow"};
    int i = EnumValue(c) - 1;
    return i >= 0 && i < 6 ? std::string("candy_change_") + names[i] : std::string();
}

// The marks a changing or count-down candy carries over its picture.
void DrawMarks(ImDrawList* list, OBJECT_ID id, OBJECT_COLOR colour, ImVec2 a, ImVec2 b) {
    if (id == OBJECT_ID::CANDY_CHANGE_COLOR) DrawPicture(list, ChangeColourMarker(colour), a, b);
    if (id == OBJECT_ID::CANDY_COOLDOWN) {
        // This is the count such a candy starts with. The disc goes in before the text so that the
        // number lies on top, and its radius grows with the number's width.
        const std::string count = std::to_string(CandyCooldown::kStart);
        ImVec2 t = ImGui::CalcTextSize(count.c_str());
        ImVec2 c{(a.x + b.x) / 2, (a.y + b.y) / 2};
        list->AddCircleFilled(c, t.x * 0.75f, IM_COL32(40, 30, 60, 220));
        list->AddText({c.x - t.x / 2, c.y - t.y / 2}, IM_COL32_WHITE, count.c_str());
    }
}

// --- number fields ------------------------------------------------------------

struct FieldRange {
    int low, high;
    // The field's value before this frame's typing, which FilterNumber puts back when the new text
    // is refused.
    std::string previous;
};

// Only digits get in, and a number outside the range is taken back at once.
int FilterNumber(ImGuiInputTextCallbackData* data) {
    // ImGui calls this for a typed character and again after the text has changed; EventFlag tells
    // which. For a character, returning 1 drops it.
    auto* range = static_cast<FieldRange*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter)
        return (data->EventChar >= '0' && data->EventChar <= '9') ? 0 : 1;
    if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit) {
        std::string text(data->Buf, size_t(data->BufTextLen));
        // With a range of 1 to 999 and 120 in the field, typing another 0 makes 1200, which is
        // refused, and the field goes back to 120. Empty text is let through so that a number can
        // be cleared before a new one is typed.
        if (!text.empty() && !MapEditor::ReadNumber(text, range->low, range->high)) {
            data->DeleteChars(0, data->BufTextLen);
            data->InsertChars(0, range->previous.c_str());
        }
    }
    return 0;
}

// A field holding `value`; an accepted edit goes to `set`.
void NumberField(const char* id, const std::string& value, int low, int high, float width,
                 const std::function<bool(const std::string&)>& set) {
    // Filled from the editor's value on each frame, so an undo shows in a field that is not being
    // typed into. While a field is active, ImGui works on its own copy of the text.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%s", value.c_str());
    // A local is enough for the callback's data, because ImGui runs the callback only inside the
    // InputText call.
    FieldRange range{low, high, value};
    ImGui::SetNextItemWidth(width);
    if (ImGui::InputText(id, buffer, sizeof buffer,
                         ImGuiInputTextFlags_CallbackCharFilter | ImGuiInputTextFlags_CallbackEdit |
                             ImGuiInputTextFlags_AutoSelectAll,
                         FilterNumber, &range))
        set(buffer);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("A whole number from %d to %d", low, high);
}

// --- the parts of the editor -------------------------------------------------------

// Runs `action` now, or asks first when the level has unsaved changes.
void Guarded(std::function<void()> action) {
    Gui& g = G();
    if (!MapEditor::Instance()->HasUnsavedChanges()) {
        action();
        return;
    }
    // There is room for one waiting action. The Unsaved dialog's Save hands it on as the step
    // after saving, Discard runs it at once, and after Cancel it stays unused until another one
    // replaces it.
    g.pending = std::move(action);
    g.ask = Gui::Ask::Unsaved;
    g.askOpened = false;
}

// The save with its two questions: what the check found, then replacing a saved level.
void RequestSave(std::function<void()> then = {}) {
    Gui& g = G();
    MapEditor* editor = MapEditor::Instance();
    // Set before anything else because both the direct save below and the dialogs' saves read it.
    // When the check finds problems, the question about replacing comes later, from the Problems
    // dialog.
    g.afterSave = std::move(then);
    g.problems = editor->CheckLevel();
    g.askOpened = false;
    if (!g.problems.empty())
        g.ask = Gui::Ask::Problems;
    else if (editor->SavedLevelExists())
        g.ask = Gui::Ask::Replace;
    else if (editor->OnSave() && g.afterSave)
        g.afterSave();
}

// The check gets a definition built from the board as it stands, so edits that are not saved yet
// are tested too.
void StartBotCheck() {
    Gui& g = G();
    MapEditor* editor = MapEditor::Instance();
    g.botLevel = editor->m_CurrentMapName;
    if (!g.bot.Start(editor->BuildDefinition(), editor->m_CurrentMapName, BotCheck::kDefaultSeeds,
                     BotCheck::ToolNextTo(DataDir::ExecutableFolder())))
        editor->m_Message = "The bot check cannot start: " + g.bot.Error();
}

// The game plays the saved level and not the board, so it starts without a question only when the
// two agree and a saved level exists. An unchanged level that is not in the level folder still
// asks.
void PlayTest() {
    MapEditor* editor = MapEditor::Instance();
    if (!editor->HasUnsavedChanges() && editor->SavedLevelExists()) {
        G().playTestAsked = true;
        return;
    }
    Gui& g = G();
    g.ask = Gui::Ask::PlayTestUnsaved;
    g.askOpened = false;
}

// The arrows, Go and Reload put another state on the board, so they pass through Guarded. Their
// lambdas may run some frames later, from the dialog, and so they capture the editor pointer by
// value and not this function's locals.
void Toolbar(MapEditor* editor) {
    Gui& g = G();
    if (ImGui::ArrowButton("##back", ImGuiDir_Left)) Guarded([editor] { editor->Back(); });
    ImGui::SameLine();
    ImGui::Text("%s%s", editor->m_MapText.c_str(), editor->HasUnsavedChanges() ? " *" : "");
    ImGui::SameLine();
    if (ImGui::ArrowButton("##next", ImGuiDir_Right)) Guarded([editor] { editor->Next(); });
    ImGui::SameLine();
    ImGui::SetNextItemWidth(56);
    bool go = ImGui::InputTextWithHint("##level", "level", g.levelField, sizeof g.levelField,
                                       ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine();
    // The button stands on the left of the || so that it is drawn on the frame in which Enter was
    // pressed as well; the other way round, it would vanish for that frame.
    go = ImGui::Button("Go") || go;
    if (go) {
        // Copied before Guarded, which may run OnGo at once.
        editor->m_MapInputField = g.levelField;
        Guarded([editor] { editor->OnGo(); });
    }
    ImGui::SameLine();
    if (ImGui::Button("Reload")) Guarded([editor] { editor->OnLoad(); });
    ImGui::SameLine();
    ImGui::BeginDisabled(!editor->CanUndo());
    if (ImGui::Button("Undo")) editor->Undo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!editor->CanRedo());
    if (ImGui::Button("Redo")) editor->Redo();
    ImGui::EndDisabled();

    if (ImGui::Button("Save")) RequestSave();
    ImGui::SameLine();
    if (ImGui::Button("Play-test")) PlayTest();
    ImGui::SameLine();
    if (g.bot.Running()) {
        if (ImGui::Button("Stop bot check")) g.bot.Cancel();
    } else if (ImGui::Button("Bot check")) {
        StartBotCheck();
    }
    ImGui::SameLine();
    if (ImGui::Button(editor->m_PanelOrder ? "Hide goals" : "Goals")) {
        if (editor->m_PanelOrder)
            editor->OnCloseOrder();
        else
            editor->OnOrder();
    }
    ImGui::SameLine();
    ImGui::TextUnformatted("Moves");
    ImGui::SameLine();
    // The lowest value is 1, so 0 cannot be typed; an empty field is still possible.
    NumberField("##moves", editor->m_Moves, 1, MapEditor::kMaxMoves, 44,
                [editor](const std::string& t) { return editor->SetMovesText(t); });
}

// Handles the painting first and draws afterwards, so a painted cell shows in the same frame. The
// cell width also serves as the cell height, which relies on the board having as many rows as
// columns.
void Grid(MapEditor* editor, float size) {
    Gui& g = G();
    const float cell = size / float(kMapColumns);
    ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList* list = ImGui::GetWindowDrawList();
    // One invisible item covers the whole board and takes the hover and both mouse buttons.
    // Painting reads the recorded events instead, because they keep moves that lie between two
    // frames.
    ImGui::InvisibleButton("##grid", {size, size},
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    const bool hovered = ImGui::IsItemHovered();
    // Row 0 is at the bottom, so y is flipped. With cells of 60 pixels, a point 130 right of and
    // 70 below the corner is column 2, row 9 - 1 - 1 = 7. The right and bottom edges count as
    // outside, and x and y are then left alone.
    auto cellAt = [&](ImVec2 p, int& x, int& y) {
        if (p.x < origin.x || p.y < origin.y || p.x >= origin.x + size || p.y >= origin.y + size) return false;
        x = int((p.x - origin.x) / cell);
        y = kMapRows - 1 - int((p.y - origin.y) / cell);
        return x >= 0 && x < kMapColumns && y >= 0 && y < kMapRows;
    };
    int hx = -1, hy = -1;
    const bool inside = hovered && cellAt(g.pointer, hx, hy);

    // Painting: a press on the grid starts a stroke, the drag paints every
    // cell it crosses, letting go ends it (one edit for undo).
    int px = -1, py = -1;
    // Uses the place of the press and not the current pointer, which may have left the first cell
    // by now. While a question or a popup is open, a press must not paint the cells beneath it.
    if (g.pressed && cellAt(g.downAt, px, py) && g.ask == Gui::Ask::None &&
        !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup)) {
        editor->BeginStroke();
        g.stroking = true;
        // -1 matches no cell, so the first cell of the stroke is painted even if the previous
        // stroke ended on it.
        g.strokeX = g.strokeY = -1;
        g.lastPainted = g.downAt;
    }
    if (g.stroking) {
        auto paint = [&](ImVec2 p) {
            int x, y;
            // Skips only the cell painted last; one that the drag leaves and enters again is
            // painted again. Points outside the board are passed over without ending the stroke.
            if (!cellAt(p, x, y) || (x == g.strokeX && y == g.strokeY)) return;
            editor->ClickTile(x, y);
            g.strokeX = x;
            g.strokeY = y;
        };
        // Paints the pressed cell on the stroke's first frame. On later frames this point was
        // handled already and is skipped.
        paint(g.lastPainted);
        for (ImVec2 to : g.trail) {
            // Steps of a third of a cell along the way: no cell is jumped over.
            ImVec2 from = g.lastPainted;
            float dx = to.x - from.x, dy = to.y - from.y;
            // A move of 100 by 30 pixels over cells of 60 gives int(100 / 20) = 5 steps of 20 by
            // 6. The lower limit of 1 keeps a tiny move from dividing by zero below.
            int steps = std::max(1, int(std::max(std::abs(dx), std::abs(dy)) / (cell / 3)));
            for (int i = 1; i <= steps; ++i)
                paint({from.x + dx * float(i) / float(steps), from.y + dy * float(i) / float(steps)});
            g.lastPainted = to;
        }
        // Tested after the trail is painted, so the last stretch before letting go still belongs
        // to this edit, and a tap pressed and released between two frames still paints its cell.
        if (!g.leftDown) {
            editor->EndStroke();
            g.stroking = false;
            g.strokeX = g.strokeY = -1;
        }
    }
    // Emptied without a stroke too, or drags made elsewhere in the window would pile up.
    g.trail.clear();
    // A right click picks up the cell's piece as the tool.
    if (inside && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
        const MapObject& c = editor->board[hx][hy].m_MapObject;
        // The first tool that agrees in all the compared fields is taken. Layer tools are passed
        // over, so the cell's layers play no part, and when nothing matches the current tool
        // stays.
        for (const MEObject& tool : MEObject::Palette())
            if (!tool.IsLayerTool() && tool.m_ID == c.m_ID && tool.m_HP == c.m_HP && tool.m_Color == c.m_Color &&
                tool.m_SpecialType == c.m_SpecialType && tool.m_Type == c.m_Type) {
                tool.OnClick2();
                break;
            }
    }

    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y) {
            const METile& tile = editor->board[x][y];
            // The same flip as in cellAt: row 8 is drawn at the top and row 0 at the bottom. Both
            // have to change together, or clicks would land on other cells than those shown.
            ImVec2 a{origin.x + float(x) * cell, origin.y + float(kMapRows - 1 - y) * cell};
            ImVec2 b{a.x + cell, a.y + cell};
            // A hole gets a dark square with a cross, and none of the layers below are drawn for
            // it.
            if (!tile.m_TileShown) {
                list->AddRectFilled(a, b, kHoleColour);
                list->AddLine({a.x + cell * 0.3f, a.y + cell * 0.3f}, {b.x - cell * 0.3f, b.y - cell * 0.3f},
                              IM_COL32(90, 80, 110, 255), 2);
                list->AddLine({b.x - cell * 0.3f, a.y + cell * 0.3f}, {a.x + cell * 0.3f, b.y - cell * 0.3f},
                              IM_COL32(90, 80, 110, 255), 2);
                continue;
            }
            // From here the drawing order is the stacking order: checkerboard, bottom layer,
            // piece, marks, upper layer. Without a checkerboard picture, two blues alternate by
            // whether x + y is odd.
            if (Picture(tile.m_TileSprite))
                DrawPicture(list, tile.m_TileSprite, a, b);
            else
                list->AddRectFilled(a, b, (x + y) % 2 ? IM_COL32(90, 110, 190, 255) : IM_COL32(110, 130, 210, 255));
            if (!tile.m_BottomObject.empty()) DrawPicture(list, tile.m_BottomObject, a, b);
            const float inset = cell * 0.08f;
            ImVec2 pa{a.x + inset, a.y + inset}, pb{b.x - inset, b.y - inset};
            if (!tile.m_Object.empty()) DrawPicture(list, tile.m_Object, pa, pb);
            if (tile.m_ChangeColor) DrawMarks(list, OBJECT_ID::CANDY_CHANGE_COLOR, tile.m_MapObject.m_Color, pa, pb);
            if (tile.m_TextCooldown) DrawMarks(list, OBJECT_ID::CANDY_COOLDOWN, tile.m_MapObject.m_Color, pa, pb);
            if (!tile.m_UpperObject.empty()) DrawPicture(list, tile.m_UpperObject, a, b);
        }
    list->AddRect(origin, {origin.x + size, origin.y + size}, IM_COL32(20, 20, 40, 255), 0, 0, 2);
    if (inside) {
        ImVec2 a{origin.x + float(hx) * cell, origin.y + float(kMapRows - 1 - hy) * cell};
        list->AddRect(a, {a.x + cell, a.y + cell}, kSelected, 3, 0, 2);
        const MapObject& c = editor->board[hx][hy].m_MapObject;
        // The strings built here are temporaries that live until the call ends, so their c_str()
        // pointers stay valid while the tooltip is formatted.
        ImGui::SetTooltip("(%d, %d) %s%s%s%s", hx, hy, c.m_Enable ? EnumText(c.m_ID).c_str() : "hole",
                          c.m_Color != OBJECT_COLOR::NONE ? (" " + EnumText(c.m_Color)).c_str() : "",
                          c.m_UpperType != OBJECT_UPPER_TYPE::NONE ? (", " + EnumText(c.m_UpperType)).c_str() : "",
                          c.m_BottomType != OBJECT_BOTTOM_TYPE::NONE ? (", " + EnumText(c.m_BottomType)).c_str() : "");
    }
}

void Section(const char* name) {
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::TextDisabled("%s", name);
}

// A square slot button showing `picture`; true when pressed.
bool Slot(const char* id, const std::string& picture, float size, bool highlight = false,
          OBJECT_ID marks = OBJECT_ID::NONE, OBJECT_COLOR colour = OBJECT_COLOR::NONE) {
    // Read before the button is added, because adding it moves the cursor on. The visible slot is
    // then drawn over the invisible button's square.
    ImVec2 a = ImGui::GetCursorScreenPos();
    bool pressed = ImGui::InvisibleButton(id, {size, size});
    ImDrawList* list = ImGui::GetWindowDrawList();
    ImVec2 b{a.x + size, a.y + size};
    list->AddRectFilled(a, b, ImGui::IsItemHovered() ? IM_COL32(80, 90, 140, 255) : IM_COL32(56, 62, 100, 255), 6);
    if (!picture.empty()) DrawPicture(list, picture, {a.x + 4, a.y + 4}, {b.x - 4, b.y - 4});
    DrawMarks(list, marks, colour, {a.x + 4, a.y + 4}, {b.x - 4, b.y - 4});
    if (highlight) list->AddRect(a, b, kSelected, 6, 0, 3);
    return pressed;
}

// Lays the tools out in rows that wrap at `width`, with a heading wherever the group name changes.
// Tools of one group therefore have to stand together in the list, or their heading would appear
// twice.
void Palette(MapEditor* editor, float width) {
    const float size = 36;
    const float step = size + ImGui::GetStyle().ItemSpacing.x;
    std::string group;
    float x = 0;
    int i = 0;
    for (const MEObject& tool : MEObject::Palette()) {
        if (tool.m_Group != group) {
            group = tool.m_Group;
            ImGui::TextDisabled("%s", group.c_str());
            x = 0;
        }
        // x is the width the row has used so far. With a width of 400 and a spacing of 8, the
        // ninth button starts at 352 and fits, while a tenth at 396 would end at 432 and starts a
        // new row.
        if (x > 0 && x + size <= width)
            ImGui::SameLine();
        else
            x = 0;
        // The picture slots all have the id "##tool", so the running number is what tells them
        // apart for ImGui.
        ImGui::PushID(i++);
        std::string picture = ToolPicture(tool);
        bool pressed;
        if (picture.empty()) {
            const char* label = tool.IsHole() ? "Hole" : tool.IsEraser() ? "Erase" : "Clear";
            if (editor->m_SelectedObject == tool) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.85f, 0.6f, 0.1f, 1));
            pressed = ImGui::Button(label, {size * 1.5f, size});
            if (editor->m_SelectedObject == tool) ImGui::PopStyleColor();
            x += size * 1.5f + ImGui::GetStyle().ItemSpacing.x;
        } else {
            pressed = Slot("##tool", picture, size, editor->m_SelectedObject == tool, tool.m_ID, tool.m_Color);
            x += step;
        }
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s%s%s", tool.m_Name.c_str(), tool.m_Shortcut.empty() ? "" : "   key ",
                              tool.m_Shortcut.c_str());
        // The selection changes only here, after the button is drawn. Changed between the two
        // tests above, it would leave a pushed colour without its pop, or the reverse.
        if (pressed) tool.OnClick2();
        ImGui::PopID();
    }
}

// Each slot is a group of a button with its number field below, so that SameLine places the next
// slot beside the pair. The goals appear only while their panel is open; the spawn slots are
// always shown.
void Slots(MapEditor* editor) {
    const float size = 44;
    if (editor->m_PanelOrder) {
        Section("Goals");
        for (size_t i = 0; i < editor->m_ListOrderButton.size(); ++i) {
            ImGui::PushID(int(i));
            ImGui::BeginGroup();
            MEOrder& slot = editor->m_ListOrderButton[i];
            // An empty goal slot has no piece record, so the record is tested before its kind and
            // colour are read.
            if (Slot("##goal", slot.m_Icon, size, false, slot.m_MapObject ? slot.m_MapObject->m_ID : OBJECT_ID::NONE,
                     slot.m_MapObject ? slot.m_MapObject->m_Color : OBJECT_COLOR::NONE))
                editor->ClickOrder(int(i));
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("%s", slot.m_MapObject ? "Paint with the eraser to remove this goal"
                                                         : "Paint with a piece or a layer to add a goal");
            NumberField("##quantity", slot.m_Quantity, 1, MapEditor::kMaxQuantity, size,
                        [editor, i](const std::string& t) { return editor->SetQuantityText(int(i), t); });
            ImGui::EndGroup();
            ImGui::PopID();
            ImGui::SameLine();
        }
        // Ends the row, which the SameLine after the last slot left open.
        ImGui::NewLine();
    }
    Section("Spawn");
    int sum = 0;
    for (size_t i = 0; i < editor->m_ListSpawnButton.size(); ++i) {
        // Starting at 100 keeps these ids apart from those of the goal slots.
        ImGui::PushID(int(100 + i));
        ImGui::BeginGroup();
        MESpawn& slot = editor->m_ListSpawnButton[i];
        if (Slot("##spawn", slot.m_Icon, size, false, slot.m_MapObject.m_ID, slot.m_MapObject.m_Color))
            editor->ClickSpawn(int(i));
        NumberField("##percent", slot.m_Percent, 0, MapEditor::kMaxPercent, size,
                    [editor, i](const std::string& t) { return editor->SetPercentText(int(i), t); });
        // A percentage counts only when its slot has a piece, and an empty field counts as 0.
        // Slots of 50, 30 and 20 add up to 100 and show in the plain colour; 50 and 30 alone show
        // 80 in orange. A sum of 0 is plain as well.
        if (slot.HasKind()) sum += MapEditor::ReadNumber(slot.m_Percent, 0, 100).value_or(0);
        ImGui::EndGroup();
        ImGui::PopID();
        ImGui::SameLine();
    }
    ImGui::BeginGroup();
    ImGui::Dummy({1, size * 0.25f});
    if (sum == 100 || sum == 0)
        ImGui::Text("%d %%", sum);
    else
        ImGui::TextColored({1, 0.55f, 0.3f, 1}, "%d %%", sum);
    ImGui::EndGroup();
    ImGui::Text("Stars at %d / %d / %d points (kept from the level)", editor->star1, editor->star2, editor->star3);
}

// Polls the check on each frame that draws the editor; Frame does the same while the editor is
// closed. The panel stays hidden until there is a running check, a finished one or an error to
// show.
void BotPanel(MapEditor* editor) {
    Gui& g = G();
    g.bot.Poll();
    if (!g.bot.Running() && !g.bot.Finished() && g.bot.Error().empty()) return;
    Section("Bot check");
    BotCheck::Result r = g.bot.Summary();
    if (g.bot.Running())
        ImGui::Text("Level %d: %d of %d plays...", g.botLevel, r.plays, g.bot.SeedsAsked());
    else if (!g.bot.Error().empty())
        ImGui::TextColored({1, 0.5f, 0.4f, 1}, "%s", g.bot.Error().c_str());
    // Without a finished play there is no win rate to show, and without a win, further down, no
    // winning scores.
    if (r.plays == 0) return;
    ImGui::Text("Level %d: won %d of %d (%.0f %%)", g.botLevel, r.wins, r.plays, 100 * r.WinRate());
    if (r.wins > 0) {
        ImGui::Text("Winning scores: p10 %d   p50 %d   p90 %d", r.Percentile(0.1), r.Percentile(0.5),
                    r.Percentile(0.9));
        ImGui::Text("Stars at %d / %d / %d: wins with 1, 2, 3 stars: %d, %d, %d", editor->star1, editor->star2,
                    editor->star3, r.stars[1], r.stars[2], r.stars[3]);
    }
}

// Shows the dialog for the current question, if there is one. The title is also the popup's id, so
// OpenPopup and BeginPopupModal must get the same text.
void Dialogs(MapEditor* editor) {
    Gui& g = G();
    const char* title = nullptr;
    switch (g.ask) {
        case Gui::Ask::Problems: title = "Before saving"; break;
        case Gui::Ask::Replace: title = "Replace the saved level?"; break;
        case Gui::Ask::Unsaved: title = "Unsaved changes"; break;
        case Gui::Ask::PlayTestUnsaved: title = "Play-test"; break;
        case Gui::Ask::None: return;
    }
    // Done once per question. Dialogs runs after the toolbar and the shortcuts, so a question they
    // ask opens in the same frame.
    if (!g.askOpened) {
        ImGui::OpenPopup(title);
        g.askOpened = true;
    }
    ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
    ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, {0.5f, 0.5f});
    ImGui::SetNextWindowSizeConstraints({300, 0}, {ImGui::GetMainViewport()->Size.x - 40, 600});
    // EndPopup may be called only when this returned true, hence the early return.
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    // Called before a button's action, because that action may ask a new question; clearing ask
    // afterwards would wipe it out.
    auto close = [&] {
        g.ask = Gui::Ask::None;
        ImGui::CloseCurrentPopup();
    };
    const std::string level = std::to_string(editor->m_CurrentMapName);
    switch (g.ask) {
        case Gui::Ask::Problems:
            ImGui::TextUnformatted("This level may not play as it should:");
            for (const std::string& p : g.problems) ImGui::BulletText("%s", p.c_str());
            if (ImGui::Button("Save anyway")) {
                close();
                if (editor->SavedLevelExists()) {
                    // The second question opens on the next frame, since this call is already past
                    // OpenPopup.
                    g.ask = Gui::Ask::Replace;
                    g.askOpened = false;
                } else if (editor->OnSave() && g.afterSave) {
                    g.afterSave();
                }
            }
            ImGui::SameLine();
            if (ImGui::Button("Keep editing")) close();
            break;
        case Gui::Ask::Replace:
            ImGui::Text("Level %s is already saved in %s.", level.c_str(), MapInfo::LevelFolder().c_str());
            ImGui::TextUnformatted("Saving replaces it.");
            if (ImGui::Button("Replace")) {
                close();
                if (editor->OnSave() && g.afterSave) g.afterSave();
            }
            ImGui::SameLine();
            if (ImGui::Button("Cancel")) close();
            break;
        case Gui::Ask::Unsaved:
            ImGui::Text("Level %s has changes that are not saved.", level.c_str());
            if (ImGui::Button("Save")) {
                close();
                // The waiting action becomes the step after the save, so the editor moves on only
                // if the level was written. Keep editing or Cancel in the dialogs that may follow
                // also leaves the board in place.
                RequestSave(std::move(g.pending));
            }
            ImGui::SameLine();
            if (ImGui::Button("Discard")) {
                close();
                if (g.pending) g.pending();
            }
            ImGui::SameLine();
            if (ImGui::Button("Cancel")) close();
            break;
        case Gui::Ask::PlayTestUnsaved:
            ImGui::Text("The game plays level %s as it is saved.", level.c_str());
            if (ImGui::Button("Save and play")) {
                close();
                RequestSave([] { G().playTestAsked = true; });
            }
            ImGui::SameLine();
            // The game reads the level folder before the archive, so without a saved level it
            // would play the archive's; the label tells which one it will be.
            if (ImGui::Button(editor->SavedLevelExists() ? "Play as saved" : "Play the archive's level")) {
                close();
                g.playTestAsked = true;
            }
            ImGui::SameLine();
            if (ImGui::Button("Cancel")) close();
            break;
        case Gui::Ask::None: break;
    }
    ImGui::EndPopup();
}

// Runs the keys gathered since the last frame, in the order they were pressed.
void Shortcuts(MapEditor* editor) {
    Gui& g = G();
    std::vector<SDL_Keysym> keys;
    // Emptied before the early return, so that keys typed into a field or during a dialog are
    // dropped and not acted on later.
    keys.swap(g.keys);
    if (ImGui::GetIO().WantTextInput || g.ask != Gui::Ask::None) return;
    for (const SDL_Keysym& key : keys) {
        const bool ctrl = (key.mod & KMOD_CTRL) != 0;
        const bool shift = (key.mod & KMOD_SHIFT) != 0;
        if (ctrl) {
            // Shift is tested first, or Ctrl+Shift+Z would count as a plain undo. Key combinations
            // with Ctrl end here, so Ctrl+S does not also pick the tool on S.
            if (key.sym == SDLK_z && shift)
                editor->Redo();
            else if (key.sym == SDLK_z)
                editor->Undo();
            else if (key.sym == SDLK_y)
                editor->Redo();
            else if (key.sym == SDLK_s)
                RequestSave();
            continue;
        }
        if (key.sym == SDLK_F5) {
            PlayTest();
            continue;
        }
        if ((key.sym >= SDLK_a && key.sym <= SDLK_z) || (key.sym >= SDLK_0 && key.sym <= SDLK_9)) {
            // SDL's codes for letters and digits are their ASCII characters, so SDLK_a becomes "A"
            // and a digit stays as it is. Keys without a tool give nullptr and do nothing.
            std::string name(1, char(std::toupper(int(key.sym))));
            if (const MEObject* tool = MEObject::ForShortcut(name)) tool->OnClick2();
        }
    }
}

// Fills the window with a single borderless panel. From 900 pixels of width the grid and slots
// stand on the left and the palette on the right; below that everything is stacked.
void DrawEditor() {
    MapEditor* editor = MapEditor::Instance();
    ImGuiViewport* view = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(view->WorkPos);
    ImGui::SetNextWindowSize(view->WorkSize);
    ImGui::Begin("Level editor", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    // Comes first so that an undo or a tool change made by a key is already visible in this frame.
    Shortcuts(editor);
    Toolbar(editor);
    const float width = ImGui::GetContentRegionAvail().x;
    const bool wide = width >= 900;
    // In an area 1200 wide and 800 high the grid gets min(600, 640) = 600. In one 600 wide and
    // 1000 high it gets min(600, 500) = 500, which leaves half the height for the rest.
    const float gridSize = std::min(wide ? width * 0.5f : width, view->WorkSize.y * (wide ? 0.8f : 0.5f));
    ImGui::BeginGroup();
    Grid(editor, gridSize);
    ImGui::Text("Tool: %s%s%s   (right click a cell to pick up its piece)", editor->m_SelectedObject.m_Name.c_str(),
                editor->m_SelectedObject.m_Shortcut.empty() ? "" : ", key ",
                editor->m_SelectedObject.m_Shortcut.c_str());
    if (wide) Slots(editor);
    ImGui::EndGroup();
    if (wide) ImGui::SameLine();
    ImGui::BeginGroup();
    float paletteWidth = wide ? width - gridSize - 20 : width;
    // Below the palette come the slots, the bot check and the last message; the palette gives way to them.
    const bool botShown = G().bot.Running() || G().bot.Finished() || !G().bot.Error().empty();
    // Height kept free in the stacked layout: 232 at least, and 232 + 76 + 26 = 334 with both the
    // bot check and a message. New rows below the palette need this number raised.
    const float below = 232 + (botShown ? 76 : 0) + (editor->m_Message.empty() ? 0 : 26);
    float paletteHeight = wide ? view->WorkSize.y * 0.6f : std::max(96.f, ImGui::GetContentRegionAvail().y - below);
    ImGui::BeginChild("##palette", {paletteWidth, paletteHeight}, true);
    Palette(editor, paletteWidth - 20);
    ImGui::EndChild();
    if (!wide) Slots(editor);
    BotPanel(editor);
    ImGui::EndGroup();
    if (!editor->m_Message.empty()) {
        ImGui::Separator();
        ImGui::TextWrapped("%s", editor->m_Message.c_str());
    }
    // Stays between Begin and End, because a popup's id belongs to the window it is opened in.
    Dialogs(editor);
    ImGui::End();
}

// One pass of the render hook: new ImGui frame, corrected pointer, panels, drawing, and last of
// all leaving for the play-test.
void Frame() {
    Gui& g = G();
    if (!EditorScene::EditorOpen()) {
        // A check of a level left behind keeps running; its result waits for the editor.
        g.bot.Poll();
        return;
    }
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The pointer as the events tell it: polling the pointer between events
    // can lag behind a fast move or a quick tap.
    ImGuiIO& io = ImGui::GetIO();
    // The pointer is negative until the first mouse event; ImGui's own position is kept until
    // then.
    if (g.pointer.x >= 0) io.MousePos = g.pointer;
    // A tap whose press and release both came before this frame still counts as held for one
    // frame. ImGui then sees it go down now and up on the next frame, which it needs for a click.
    io.MouseDown[0] = g.leftDown || g.pressed;
    ImGui::NewFrame();
    DrawEditor();
    // Cleared only after the panels are drawn, because Grid starts a stroke from it.
    g.pressed = false;
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    if (g.playTestAsked) {
        g.playTestAsked = false;
        // Input is not recorded while the editor is closed, so the release of a held button would
        // be missed. Cleared here, it cannot count as still held when the editor opens again.
        g.keys.clear();
        g.leftDown = g.pressed = false;
        MapEditor::Instance()->OnPlayTest();
    }
}

// SDL calls this as an event is added to its queue, and ignores the result of a watch. Nothing is
// recorded while the editor is closed, so playing the game leaves no keys behind for it.
int Watch(void*, SDL_Event* event) {
    Gui& g = G();
    if (!g.started || !EditorScene::EditorOpen()) return 0;
    ImGui_ImplSDL2_ProcessEvent(event);
    // Repeats from a held key are left out, so holding Ctrl+Z undoes one edit.
    if (event->type == SDL_KEYDOWN && !event->key.repeat) g.keys.push_back(event->key.keysym);
    if (event->type == SDL_MOUSEMOTION) {
        g.pointer = {float(event->motion.x), float(event->motion.y)};
        if (g.leftDown) g.trail.push_back(g.pointer);
    }
    if ((event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_MOUSEBUTTONUP) &&
        event->button.button == SDL_BUTTON_LEFT) {
        // Button events carry their own position, which may be newer than that of the last move.
        g.pointer = {float(event->button.x), float(event->button.y)};
        g.leftDown = event->type == SDL_MOUSEBUTTONDOWN;
        if (g.leftDown) {
            g.pressed = true;
            g.downAt = g.pointer;
            // A new press drops the path of the one before, so that the two places are not joined
            // by a painted line.
            g.trail.clear();
        }
        // Added for the release too, so the stretch from the last move to where the button was let
        // go is painted.
        g.trail.push_back(g.pointer);
    }
    return 0;
}

}  // namespace

bool EditorGui::Install(SDL_Window* window, SDL_Renderer* renderer) {
    Gui& g = G();
    // A second call changes nothing and keeps the first window and renderer.
    if (g.started) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.FrameRounding = 5;
    style.WindowRounding = 0;
    style.Colors[ImGuiCol_WindowBg] = ImVec4(0.13f, 0.12f, 0.22f, 1);
    // On failure started stays false and no watch or hook has been added, so Shutdown then does
    // nothing and a later Install can try again.
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window) || !ImGui_ImplSDLRenderer_Init(renderer)) {
        Log::Error("editor: the editor's interface cannot start on this window");
        ImGui::DestroyContext();
        return false;
    }
    g.window = window;
    g.renderer = renderer;
    g.started = true;
    // Watch and hook come last, when the context and both backends they use are ready.
    SDL_AddEventWatch(Watch, nullptr);
    g.renderHook = Engine::AddHook(FramePhase::Render, [] { Frame(); });
    return true;
}

// Takes things down in the reverse of the order in which Install set them up. Without a successful
// Install it does nothing.
void EditorGui::Shutdown() {
    Gui& g = G();
    if (!g.started) return;
    g.bot.Cancel();
    // The watch and the hook go first, so that neither can run on a destroyed ImGui context.
    SDL_DelEventWatch(Watch, nullptr);
    if (g.renderHook) Engine::RemoveHook(g.renderHook);
    g.renderHook = 0;
    // The textures belong to the renderer, so this has to happen before the renderer is destroyed.
    // Null entries are the pictures that could not be loaded.
    for (auto& [name, texture] : g.pictures)
        if (texture) SDL_DestroyTexture(texture);
    g.pictures.clear();
    // The backends keep their data in the ImGui context, so both are shut down before it is
    // destroyed.
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    g.started = false;
}
