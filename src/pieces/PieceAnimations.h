#pragma once
// The animations of the animated pieces, built in code: picture swaps by HP
// or colour, appear pops, idles and the little hops and squashes. Each set is
// made once and shared by every copy of its piece.
#include <memory>

class AnimationSet;

namespace PieceAnimations {
// Candle: states "hp2", "hp1" reached by the triggers of the same names.
std::shared_ptr<const AnimationSet> Candle();
// Bird cage: "idle1" ... "idle7", one per cage picture.
std::shared_ptr<const AnimationSet> BirdCage();
// Snow: "appear" pops it in.
std::shared_ptr<const AnimationSet> Snow();
// Snowman: "special" makes it hop.
std::shared_ptr<const AnimationSet> SnowMan();
// Octopus and bubble tree: "idle2", "idle3" and (tree) "action".
std::shared_ptr<const AnimationSet> Octopus();
std::shared_ptr<const AnimationSet> BubbleTree();
// Skeletal sets: the mushroom balloon's "idle"; the ghost's "owl_1",
// "owl_2", "owl_3" on its "Body" slot.
std::shared_ptr<const AnimationSet> Mushroom();
std::shared_ptr<const AnimationSet> Ghost();
}  // namespace PieceAnimations
