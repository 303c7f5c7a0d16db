/*
 * Gives the store's service interface its one out-of-line destructor.
 */
#include "store/StoreAPI.h"

StoreAPI::~StoreAPI() = default;
