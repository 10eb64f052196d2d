#pragma once
// Test kit: drives screens through the runtime's seams (doubles, virtual clock, input).
namespace tk {
void installTestServices();
}
