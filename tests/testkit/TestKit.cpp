#include "testkit/TestKit.h"
namespace tk {
void installTestServices() {}
}
