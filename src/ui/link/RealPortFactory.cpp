#include "link/LinkService.h"

#include "RealLineFactory.h"

namespace korvalo {

LinkSession::LineFactory defaultLineFactory() { return realLineFactory(); }

} // namespace korvalo
