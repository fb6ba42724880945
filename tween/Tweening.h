// Everything of the tweening layer in one include: handles, easing, generic tweens and
// delayed calls, transform shortcuts and paths, the manager's controls and the routine
// wait. Nothing of its own.
#pragma once
#include "tween/Ease.h"
#include "tween/Path.h"
#include "tween/To.h"
#include "tween/TransformTweens.h"
#include "tween/Tween.h"
#include "tween/TweenManager.h"
#include "tween/WaitForCompletion.h"
