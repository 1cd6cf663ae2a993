// The game's ad settings record. Only interstitialAd is read: 2 or 3 shows an interstitial when the
// race-mode screen opens.
#pragma once

struct ConfigData {
    int appOpenAd = 0;
    int bannerAd = 0;
    int interstitialAd = 0;
    int rewardedAd = 0;
};
