#pragma once
// The gallery's tutorial pages: each step of the guided first moves over its
// level's board, the way a player sees it.
#include <vector>

#include "gallery/Gallery.h"

void AddTutorialPages(std::vector<GalleryPage>& pages);
