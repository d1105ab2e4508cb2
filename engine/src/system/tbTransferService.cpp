#include "system/tbTransferService.h"

tbTransferService& tbTransferService::GetInstance() {
    static tbTransferService s_instance;
    return s_instance;
}
