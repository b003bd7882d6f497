/*
 * Gives the whole program one place to look up its shared services through interface pointers.
 * Main fills the slots one after another while it builds the services and sets them back to
 * nullptr before destroying them. A component that runs early, late or in a set-up without some
 * optional service can therefore meet an empty slot and has to test for it. The accessors take no
 * lock and send no notice when a slot changes.
 */
#pragma once

namespace quorvale {

// Forward declarations are enough because the registry only stores and returns pointers. A source
// file that calls a service must include that service's own header, and changing an interface does
// not rebuild everything that includes this one.
class IAdsManager;
class IAnalyticsManager;
class IConfigsManager;
class IDailyRewardsManager;
class IDepot;
class IDeviceUtils;
class IEncryption;
class IFloorsManager;
class IInAppPurchaseManager;
class IKivAssetManager;
class IKivFlumpAnimationMaster;
class IKivPanelManager;
class ILocalStorage;
class ILocalizationManager;
class IMBXAdsManager;
class INotificationManager;
class IRageManager;
class ISharedObjectManager;
class ISocialManager;
class ISoundManager;
class IStandAloneNetworkManager;
class IStore;
class ISubstitutionManager;
class IUserData;
class IUserInventory;

// The service registry: one slot per shared service, each empty until set. Every component reaches
// its services here. The registry owns nothing: it never creates, replaces on its own or destroys a
// service; the entry object owns them and fills the slots once at start-up.
class CommonManager {
public:
    // The one registry of the process, created on first use.
    static CommonManager& instance();

    // A copy would hold its own set of pointers, and clearing the real registry would leave those
    // pointing at destroyed services.
    CommonManager(const CommonManager&) = delete;
    CommonManager& operator=(const CommonManager&) = delete;

    // Each getter returns the bare slot, with nullptr for a service that has not been set or has
    // been cleared. Look the service up when it is needed instead of keeping the pointer, since
    // Main clears the slots when it shuts down. A setter overwrites the slot without touching the
    // object that was there.
    IKivAssetManager* assetManager() const { return assetManager_; }
    void setAssetManager(IKivAssetManager* value) { assetManager_ = value; }
    IKivPanelManager* panelManager() const { return panelManager_; }
    void setPanelManager(IKivPanelManager* value) { panelManager_ = value; }
    IUserInventory* inventory() const { return inventory_; }
    void setInventory(IUserInventory* value) { inventory_ = value; }
    IStore* store() const { return store_; }
    void setStore(IStore* value) { store_ = value; }
    IUserData* user() const { return user_; }
    void setUser(IUserData* value) { user_ = value; }
    ILocalStorage* localStorage() const { return localStorage_; }
    void setLocalStorage(ILocalStorage* value) { localStorage_ = value; }
    IDeviceUtils* deviceUtils() const { return deviceUtils_; }
    void setDeviceUtils(IDeviceUtils* value) { deviceUtils_ = value; }
    ISoundManager* soundManager() const { return soundManager_; }
    void setSoundManager(ISoundManager* value) { soundManager_ = value; }
    IRageManager* rageManager() const { return rageManager_; }
    void setRageManager(IRageManager* value) { rageManager_ = value; }
    IConfigsManager* configsManager() const { return configsManager_; }
    void setConfigsManager(IConfigsManager* value) { configsManager_ = value; }
    IKivFlumpAnimationMaster* flumpAnimation() const { return flumpAnimation_; }
    void setFlumpAnimation(IKivFlumpAnimationMaster* value) { flumpAnimation_ = value; }
    IInAppPurchaseManager* inAppManager() const { return inAppManager_; }
    void setInAppManager(IInAppPurchaseManager* value) { inAppManager_ = value; }
    // Main reads this slot when it reports the end of a session and treats nullptr as no sign-on
    // and no shared post.
    ISocialManager* socialManager() const { return socialManager_; }
    void setSocialManager(ISocialManager* value) { socialManager_ = value; }
    ISharedObjectManager* sharedObject() const { return sharedObject_; }
    void setSharedObject(ISharedObjectManager* value) { sharedObject_ = value; }
    IAnalyticsManager* analyticsManager() const { return analyticsManager_; }
    void setAnalyticsManager(IAnalyticsManager* value) { analyticsManager_ = value; }
    IFloorsManager* floorsManager() const { return floorsManager_; }
    void setFloorsManager(IFloorsManager* value) { floorsManager_ = value; }
    IEncryption* encryption() const { return encryption_; }
    void setEncryption(IEncryption* value) { encryption_ = value; }
    // The rewarded-video provider, a different interface from the one in chartboostManager(). Main
    // fills it during its own set-up, before the other services exist, and its activation
    // listeners look it up here on every event.
    IMBXAdsManager* adsManager() const { return adsManager_; }
    void setAdsManager(IMBXAdsManager* value) { adsManager_ = value; }
    // Typed as the interface, although a pointer that passed the setter's cast refers to an
    // AdsManager.
    IAdsManager* chartboostManager() const { return chartboostManager_; }
    // Keeps the object only when it is an AdsManager; any other implementation empties the slot.
    void setChartboostManager(IAdsManager* value);
    ISubstitutionManager* substitution() const { return substitution_; }
    void setSubstitution(ISubstitutionManager* value) { substitution_ = value; }
    IDailyRewardsManager* dailyRewards() const { return dailyRewards_; }
    void setDailyRewards(IDailyRewardsManager* value) { dailyRewards_ = value; }
    INotificationManager* notificationManager() const { return notificationManager_; }
    void setNotificationManager(INotificationManager* value) { notificationManager_ = value; }
    ILocalizationManager* localizationManager() const { return localizationManager_; }
    void setLocalizationManager(ILocalizationManager* value) { localizationManager_ = value; }
    IDepot* depot() const { return depot_; }
    void setDepot(IDepot* value) { depot_ = value; }
    IStandAloneNetworkManager* network() const { return network_; }
    void setNetwork(IStandAloneNetworkManager* value) { network_ = value; }

private:
    // Private, so that instance() is the only way to obtain a registry.
    CommonManager() = default;

    // Non-owning pointers. Their owner must set a slot to nullptr before it destroys the object
    // behind it, because nothing here notices a dangling pointer. The order of the members has no
    // meaning for lifetimes.
    IKivAssetManager* assetManager_ = nullptr;
    IKivPanelManager* panelManager_ = nullptr;
    IUserInventory* inventory_ = nullptr;
    IStore* store_ = nullptr;
    IUserData* user_ = nullptr;
    ILocalStorage* localStorage_ = nullptr;
    IDeviceUtils* deviceUtils_ = nullptr;
    ISoundManager* soundManager_ = nullptr;
    IRageManager* rageManager_ = nullptr;
    IConfigsManager* configsManager_ = nullptr;
    IKivFlumpAnimationMaster* flumpAnimation_ = nullptr;
    IInAppPurchaseManager* inAppManager_ = nullptr;
    ISocialManager* socialManager_ = nullptr;
    ISharedObjectManager* sharedObject_ = nullptr;
    IAnalyticsManager* analyticsManager_ = nullptr;
    IFloorsManager* floorsManager_ = nullptr;
    IEncryption* encryption_ = nullptr;
    IMBXAdsManager* adsManager_ = nullptr;
    IAdsManager* chartboostManager_ = nullptr;
    ISubstitutionManager* substitution_ = nullptr;
    IDailyRewardsManager* dailyRewards_ = nullptr;
    INotificationManager* notificationManager_ = nullptr;
    ILocalizationManager* localizationManager_ = nullptr;
    IDepot* depot_ = nullptr;
    IStandAloneNetworkManager* network_ = nullptr;
};

}  // namespace quorvale
