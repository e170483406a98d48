/*
 * Plain arithmetic on sizes: one function fits the game's shape into the desktop, the other is
 * called once per listed mode and keeps its result in the caller's choice.
 */
#include "graphics/planes/presenter_rules.h"

LetterboxRect ComputeLetterbox(bool full_screen, bool fixed_aspect_ratio, int32_t game_width,
                               int32_t game_height, int32_t client_width,
                               int32_t client_height, int32_t desktop_width,
                               int32_t desktop_height) {
  if (!full_screen || !fixed_aspect_ratio) return {0, 0, client_width, client_height};
  const float game_aspect = static_cast<float>(game_width) / static_cast<float>(game_height);
  const float desktop_aspect =
      static_cast<float>(desktop_width) / static_cast<float>(desktop_height);
  int32_t width = desktop_width, height = desktop_height;
  // At most one side shrinks, and equal ratios fill the desktop. An 800 x 600 game on 1920 x 1080
  // gives width 1440 and the result {240, 0, 1440, 1080}.
  if (game_aspect < desktop_aspect)
    width = static_cast<int32_t>(static_cast<float>(desktop_height) * game_aspect + 0.5f);
  else if (game_aspect > desktop_aspect)
    height = static_cast<int32_t>(static_cast<float>(desktop_width) / game_aspect + 0.5f);
  return {(desktop_width - width) / 2, (desktop_height - height) / 2, width, height};
}

void ConsiderDisplayMode(DisplayModeChoice* choice, int32_t width, int32_t height,
                         int32_t game_width, int32_t game_height) {
  if (width < game_width || height < game_height) return;
  // Width 0 means nothing is chosen yet, so the caller must zero the choice before the first mode.
  if (choice->width == 0 || (width < choice->width && height < choice->height))
    *choice = {width, height};
}
