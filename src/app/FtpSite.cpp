/*
 * Keeps one shared, changeable set of transfer targets, built on first call.
 */
#include "app/FtpSite.h"

namespace FtpSite {

Targets& targets()
{
  static Targets current;
  return current;
}

}  // namespace FtpSite
