// A fresh engine per test with the scripted outside services, a clean plugin bus, and helpers to
// make ad units and the plugin's services.
#pragma once

#include <string>
#include <vector>

#include "engine/sdk/AdsSdk.h"
#include "engine/sdk/CloudRemoteConfig.h"
#include "engine/sdk/CloudServices.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/SdkMode.h"
#include "game/ads/AbstractAd.h"
#include "game/ads/EventManager.h"
#include "game/ads/FirebaseSetup.h"
#include "tests/support/EngineTest.h"

namespace adstest {

class AdsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        engine::SdkMode::ForceLocal(false);
        VelquinPlugin::EventManager::Clear();
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        VelquinPlugin::EventManager::Clear();
        engine::SdkMode::ForceLocal(std::nullopt);
    }

    engine::MediationSdk& max() { return engine::MediationSdk::Get(); }
    engine::AdsSdk& admob() { return engine::AdsSdk::Get(); }

    // A unit on its own object, with its identifiers, debug lines on, and initialised.
    template <class T>
    T* MakeUnit(std::vector<std::string> ids, bool initialize = true) {
        engine::GameObject* go = engine::GameObject::Create("unit");
        T* unit = go->AddComponent<T>();
        unit->UpdateScript();
        unit->adIds = std::move(ids);
        unit->debugAd = true;
        if (initialize) unit->InitializeAd();
        return unit;
    }

    // The analytics logger as the start-up scene leaves it after a successful check.
    VelquinPlugin::FirebaseSetup* ReadyAnalytics() {
        auto* setup =
            engine::GameObject::Create("FirebaseSetup")->AddComponent<VelquinPlugin::FirebaseSetup>();
        setup->isInit = true;
        return setup;
    }

    int Events(const std::string& name) { return engine::CloudServices::CountEvents(name); }

    // The load requests of a format so far, as identifiers.
    static std::vector<std::string> IdsOf(const std::vector<engine::AdLoadRequest>& requests) {
        std::vector<std::string> out;
        for (auto& r : requests)
            out.push_back(r.id);
        return out;
    }
};

using Ids = std::vector<std::string>;

}  // namespace adstest
