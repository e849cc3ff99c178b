/*
 * Reports a source's audio group under the field name "type".
 */
#include "game/ClipType.h"

#include "engine/Fields.h"

namespace hamfall {

void ClipType::ReportFields(engine::Fields& f) const { f("type", type); }

}  // namespace hamfall
