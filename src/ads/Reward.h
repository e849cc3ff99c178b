#pragma once

#include <memory>

namespace Orvane::AdManagement {
class Mediator;
}

namespace Orvane::AdManagement::Common {

/// A reward a source has earned and the manager has not delivered yet.
struct Reward {
    std::shared_ptr<Mediator> mediator;
    int amount = 0;
};

}  // namespace Orvane::AdManagement::Common
