#include "presets/FactoryBank.h"

// The tests start from the instrument's own defaults: a processor made in a fresh data folder
// would otherwise install the factory bank and open on "Brivane Space". The bank's own tests put
// it back where they need it.
static const bool noFactoryBankAtStartUp = [] {
    tarvelo::factorybank::replaceStartUpBank (tarvelo::factorybank::Bank {});
    return true;
}();
