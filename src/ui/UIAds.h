#pragma once
// The advertising side of the UI manager: what the level flow asks of the
// advertising services. The calls themselves are members of UIManager
// (UIManager.h); this header holds the vocabulary they share.
#include "services/AdNetwork.h"

// What a rewarded video pays. Only Continue is ever paid out.
enum class RewardVideoType { None = 0, Gold = 1, Refresh = 2, TryBall = 3, Continue = 4 };
