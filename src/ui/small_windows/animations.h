// The program's own animations: the message box signs, the running cheetah and the seascape of the about box.
#pragma once

class FrameAnimation;
class QWidget;

// 24x24, 27 frames: a red diamond with a yellow letter i turning about its upright axis.
FrameAnimation* MakeInformationSignAnimation(QWidget* parent);
// 64x35, 4 frames: a red signal lamp that blinks.
FrameAnimation* MakeSignalLampAnimation(QWidget* parent);
// 133x63, 8 frames: a running cheetah (progress window).
FrameAnimation* MakeCheetahAnimation(QWidget* parent);
// 176x220, 8 frames: a sailing boat on a rolling sea (about box).
FrameAnimation* MakeSeascapeAnimation(QWidget* parent);
