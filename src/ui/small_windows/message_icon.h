// The pictures and animations a message box can show left of its text.
#pragma once

enum class MessageIcon {
    None,             // no picture: the text starts at the left edge
    WarningTriangle,  // 64x64 pictures of the message picture set ...
    InfoBubble,
    QuestionBubble,
    HelpBook,
    Checklist,
    DeskLamp,
    ExitDoor,
    Network,
    Blank,       // ... and an empty 64x64 area
    InfoSign,    // the turning information sign, with confirmations and success messages
    SignalLamp,  // the blinking signal lamp, with errors and warnings
};
