#pragma once
// The gallery's tutorial pages: each step of the guided first moves over its
// level's board, the way a player sees it. They read the levels from the
// level archive, so the game adds them (Gallery::AddPage) where it has one.
#include <vector>

#include "gallery/Gallery.h"

void AddTutorialPages(std::vector<GalleryPage>& pages);
