#pragma once
// The animations of the animated pieces, built in code: picture swaps by HP
// or colour, appear pops, idles and the little hops and squashes. Each set is
// made once and shared by every copy of its piece.
#include <memory>
#include <string>

class AnimationSet;
class GameObject;
class SpriteRenderer;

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

// The look of a piece from the game's shipped animation sets (assets/anim):
// the parts the set animates, built as one child of `piece` named after the
// set, with the set's player on that child (an Animator for a set with a
// state machine, a SkeletonAnimation otherwise). nullptr when the set cannot
// be had (a log line names it, once per set); the piece then falls back on
// the pictures and motions built above. `mainPart` names the part that
// carries the piece's own picture; a set without it counts as missing.
GameObject* BuildLook(GameObject* piece, const std::string& setName, const std::string& mainPart);
// The picture of one part of a look ("Body"), or nullptr.
SpriteRenderer* PartRenderer(GameObject* look, const std::string& part);
// Every picture of a look on one drawing layer (a reshuffle draws the moving
// pieces in front of the others).
void SetLookLayer(GameObject* look, const char* layer);
}  // namespace PieceAnimations
