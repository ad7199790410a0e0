#pragma once

namespace tuvo {

// Makes the output factory give every kind of report: the plain lists, the sheets and the
// ancestor and descendant lists.
void RegisterListKinds();

} // namespace tuvo
