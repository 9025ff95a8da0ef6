#pragma once
// The level editor's panels in the game window, drawn with Dear ImGui over
// the game's renderer: the grid of cells with the game's own piece pictures,
// the palette, the goal and spawn slots, the number fields, the save and
// play-test controls and the bot check. It reads the editor's state
// (MapEditor) and calls its operations; it decides nothing about levels.
struct SDL_Renderer;
struct SDL_Window;

namespace EditorGui {

// Starts ImGui on the window and hooks it into the frame loop; from then on
// the panels show whenever the editor scene is open. False when ImGui cannot
// start (the editor then cannot be shown).
bool Install(SDL_Window* window, SDL_Renderer* renderer);
// Stops ImGui and drops its pictures; before the renderer goes.
void Shutdown();

}  // namespace EditorGui
