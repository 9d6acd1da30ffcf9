#include "src/ui/widgets/InfiniteItem.h"
