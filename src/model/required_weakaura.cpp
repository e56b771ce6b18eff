/*
 * Copies full WeakAura records into the reduced form, one for one and in input order.
 */
#include "model/required_weakaura.hpp"

namespace qm {

std::vector<BasicRequiredWeakAura> weakauras_without_category_and_tier(const std::vector<RequiredWeakAura>& weakauras) {
  std::vector<BasicRequiredWeakAura> basic;
  basic.reserve(weakauras.size());
  for (const RequiredWeakAura& full : weakauras) {
    // Filled by position: keep the order of BasicRequiredWeakAura's members, since two swapped
    // strings would still compile.
    basic.push_back(
        {full.id, full.name, full.version, full.required, full.enforcement, full.import_string, full.uids, full.notes});
  }
  return basic;
}

}  // namespace qm
