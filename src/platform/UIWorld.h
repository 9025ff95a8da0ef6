#pragma once
// Where an interface element is in the world: flights leave the board and land
// on the goals panel or the star bar, which sit on a screen canvas. A UI
// element is seen through the main camera (its screen rectangle's centre on
// the z = 0 plane); any other object simply has its world position.
#include "platform/GameObject.h"
#include "platform/Math.h"

Vector3 WorldPositionOf(const GameObject* object);
