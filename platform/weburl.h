#pragma once
// The web-address rule for a row's URL: only http and https addresses are
// ever handed to the desktop; a text without a scheme is taken as https.
// The result is the address to open, or an empty text when it is refused.

#include <QString>

namespace platform {

// "example.org/page" -> "https://example.org/page"; "HTTP://example.org" ->
// "http://example.org"; "file:...", "javascript:...", a bare path, a text
// without a host, or an empty text -> "" (refused). Blanks around are
// ignored. An address that comes out is its own result again.
QString webAddress(const QString& text);

}  // namespace platform
