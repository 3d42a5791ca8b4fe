#pragma once

#include <QString>

namespace kvarelon {

// The help topics of the menu "О программе".
enum class THelpTopic { Theory, PictureSize, PictureColours };

// The topic's window title, as its menu item reads.
QString HelpTitle(THelpTopic topic);

// The topic's text as simple HTML (headings, paragraphs, lists), in Russian.
QString HelpText(THelpTopic topic);

} // namespace kvarelon
