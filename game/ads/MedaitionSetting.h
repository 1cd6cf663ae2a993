// Ad identifiers of the ads network, fixed with the build. Placeholders of the network's shapes:
// application "ca-app-pub-" + 16 digits + "~" + 10 digits, units "ca-app-pub-" + 16 digits + "/" +
// 10 digits, the test device 32 upper-case hexadecimal characters.
#pragma once

class MedaitionSetting {
public:
    static constexpr const char* admobApId = "ca-app-pub-0000000000000000~0000000000";
    static constexpr const char* admobBannerAdId = "ca-app-pub-1000000000000000/1000000001";
    static constexpr const char* admobIntertetitalAdId = "ca-app-pub-1000000000000000/1000000002";
    static constexpr const char* admobRewardedAdId = "ca-app-pub-1000000000000000/1000000003";
    static constexpr const char* admobAppOpenAdId = "ca-app-pub-1000000000000000/1000000004";
    static constexpr const char* admobNativeAdId = "ca-app-pub-1000000000000000/1000000005";
    static constexpr const char* testAdDeviceId = "0123456789ABCDEF0123456789ABCDEF";
    static constexpr const char* admobBannerTestId = "ca-app-pub-0000000000000000/0000000001";
    static constexpr const char* admobInterstitailTestId = "ca-app-pub-0000000000000000/0000000004";
    static constexpr const char* admobRewardedTestId = "ca-app-pub-0000000000000000/0000000005";
    static constexpr const char* admobAppOpenTestId = "ca-app-pub-0000000000000000/0000000003";
};
