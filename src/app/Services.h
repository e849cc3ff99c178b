#pragma once

namespace hamfall {

/// Installs the implementation of every interface a lower layer needs from a higher one (see
/// engine::Installed). The one place where the layers are wired together upward; called once at
/// start-up, before the first scene, and by the test main. The implementations are stateless
/// forwarders to the live scene objects, so installing them twice is harmless.
void InstallServices();

}  // namespace hamfall
