/*
 * Sets `layer` on renderers of the object itself, not of its children.
 */
#include "board/effects/SortRender.h"

#include "platform/Render.h"

void SortRender::Awake() {
    for (const auto& c : gameObject()->components())
        if (auto* r = dynamic_cast<Renderer*>(c.get())) r->sortingLayerName = layer;
}
