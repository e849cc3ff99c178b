#pragma once

namespace hamfall {

/// Registers the scene "_helpgallery": one panel of the panel stack over a world, the one named
/// by the environment variable HAMFALL_HELP_GALLERY (a panel id, default "MainMenuHelpPanel"),
/// or with "hands" a pointing hand in each of the four directions, for looking at and for
/// scripted taps.
void RegisterHelpGallery();

}  // namespace hamfall
