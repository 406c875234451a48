/*
 * Makes the real serial line factory the default for links.
 */
#include "ui/link/LinkService.h"

#include "serial/RealLineFactory.h"

namespace korvalo {

LinkSession::LineFactory defaultLineFactory() {
    return realLineFactory();
}

} // namespace korvalo
