#pragma once
// The widgets a window is built from, as the class names a stand-in program can create:
// "QLabel:40:12,QRadioButton:4:20,..." gives for each class how many are visible when the
// window is shown and how many stay hidden. Widgets inside a scroll area or a menu are
// counted with it, as creating one creates them.

#include <QString>

class QWidget;

[[nodiscard]] QString WidgetMix(const QWidget& window);

// The classes a mix names; any other widget counts as its nearest one of these.
[[nodiscard]] const QStringList& MixClasses();
