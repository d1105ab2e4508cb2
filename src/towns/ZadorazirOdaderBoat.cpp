#include "towns/ZadorazirOdaderBoat.h"

ZadorazirOdaderBoat* ZadorazirOdaderBoat::s_instance = nullptr;

ZadorazirOdaderBoat::ZadorazirOdaderBoat() { s_instance = this; }

ZadorazirOdaderBoat::~ZadorazirOdaderBoat() {
    if (s_instance == this) s_instance = nullptr;
}
