#include "bosses/GigaZovaCrown.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

GigaZovaCrown::GigaZovaCrown(tbEnv* env, const tbVector3& position) : tbActor(env, nullptr) {
    static bool s_told = false;
    tbLogOnce(s_told, "GigaZovaCrown: the giant king fight is not built; the crown only stays where it fell\n");
    SetCullMode(kCull_Never);
    SetPosition(position);
}
