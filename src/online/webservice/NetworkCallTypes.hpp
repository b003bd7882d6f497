/*
 * Holds the method names of the web service as plain text constants. A name given to a call
 * becomes its id(), and by default also the end of the address it is posted to, unchanged. The
 * constants carry no leading or trailing slash, because the sender adds the one before them.
 * Nothing here ties a name to its parameters or to the shape of its answer. BATCH_CALL is also
 * compared with a call's id to choose the batch envelope, so changing its text affects more than
 * the address.
 */
#pragma once

#include <string>

namespace quorvale {

// The method names of the platform web service, by area. The client itself reads only BATCH_CALL;
// the user calls carry their own paths.
struct NetworkCallTypes {
    // Aggregation
    static inline const std::string GET_AGGREGATION_USER_PURCHASE_STATISTIC_LIST =
        "Aggregation/UserPurchaseStatistic/GetList";
    // Constants put the verb first and the path puts it last: GET, AGGREGATION,
    // USER_SPENT_SUM_STATISTIC, LIST becomes "Aggregation/UserSpentSumStatistic/GetList". The User
    // area has a similar constant whose path starts with "User/", so the area word decides which
    // method is meant.
    static inline const std::string GET_AGGREGATION_USER_SPENT_SUM_STATISTIC_LIST =
        "Aggregation/UserSpentSumStatistic/GetList";
    static inline const std::string GET_AGGREGATION_PURCHASED_UNIT_STATISTIC_LIST =
        "Aggregation/PurchasedUnitStatistic/GetList";
    static inline const std::string GET_AGGREGATION_BESTSELLERS_STATISTIC_LIST =
        "Aggregation/BestsellersStatistic/GetList";
    // Ads
    static inline const std::string GET_ADS_LIST = "Ads/GetList";
    // Zembra
    static inline const std::string GET_ZEMBRA = "Zembra/Get";
    static inline const std::string GET_ZEMBRA_BASE = "Zembra/GetBase";
    // ZembraCounter
    static inline const std::string GET_ZEMBRA_COUNTER_LIST = "ZembraCounter/GetList";
    // The four counter areas (ZembraCounter, GameCounter, UserZembraCounter, UserGameCounter)
    // share the methods GetList and Increase, and differ only in the first segment of the path.
    // GetTop is listed for GameCounter alone.
    static inline const std::string INCREASE_ZEMBRA_COUNTER = "ZembraCounter/Increase";
    // CatalogItem
    static inline const std::string GET_CATALOG_ITEM = "CatalogItem/Get";
    static inline const std::string GET_CATALOG_ITEM_LIST = "CatalogItem/GetList";
    // The filter is part of the method name and not just a parameter, so choosing another filter
    // means choosing another constant.
    static inline const std::string GET_CATALOG_ITEM_LIST_BY_CATEGORY = "CatalogItem/GetListByCategory";
    // Category
    static inline const std::string GET_CATEGORY_LIST = "Category/GetList";
    // Game
    static inline const std::string GET_GAME_LIST = "Game/GetList";
    static inline const std::string GET_GAME_LIST_WITH_DATA = "Game/GetListWithData";
    // Category is a sub-area of Game here. GET_CATEGORY_LIST is the separate top-level
    // "Category/GetList", and the two are not interchangeable.
    static inline const std::string GET_GAME_CATEGORY_LIST = "Game/Category/GetList";
    // GameCounter
    static inline const std::string GET_GAME_COUNTER_LIST = "GameCounter/GetList";
    static inline const std::string GET_GAME_COUNTER_TOP = "GameCounter/GetTop";
    static inline const std::string INCREASE_GAME_COUNTER = "GameCounter/Increase";
    // GameData
    static inline const std::string GET_GAME_DATA = "GameData/Get";
    static inline const std::string GET_GAME_DATA_LIST = "GameData/GetList";
    // "GameData/Save" is not the method under the user: SAVE_USER_GAME_DATA is
    // "User/GameData/Save". Only the word USER separates the two constants, and the same holds for
    // Get and GetList.
    static inline const std::string SAVE_GAME_DATA = "GameData/Save";
    // Gift
    static inline const std::string ACCEPT_GIFT = "Gift/Accept";
    static inline const std::string DECLINE_GIFT = "Gift/Decline";
    static inline const std::string GET_GIFT = "Gift/Get";
    static inline const std::string GET_GIFT_LIST = "Gift/GetList";
    static inline const std::string GET_GIFT_LIST_BY_STATUS = "Gift/GetListByStatus";
    static inline const std::string PREPARE_GIFT_FREE = "Gift/PrepareFree";
    static inline const std::string PREPARE_GIFT_FROM_BUY = "Gift/PrepareFromBuy";
    // The three preparing methods keep their source in the last segment:
    // PREPARE_GIFT_FROM_USER_INVENTORY becomes "Gift/PrepareFromUserInventory", with the area word
    // taken out of the middle.
    static inline const std::string PREPARE_GIFT_FROM_USER_INVENTORY = "Gift/PrepareFromUserInventory";
    static inline const std::string RECEIVE_GIFT = "Gift/Receive";
    static inline const std::string SEND_GIFT = "Gift/Send";
    // Leaderboard
    static inline const std::string GET_LEADERBOARD_PAGE = "Leaderboard/GetPage";
    static inline const std::string GET_LEADERBOARD_RANK = "Leaderboard/GetRank";
    static inline const std::string SAVE_LEADERBOARD = "Leaderboard/Save";
    // Save and SaveIncremental are separate methods, so the way of saving is picked by the
    // constant. UniversalLeaderboard has a SaveIncremental too, under its own area.
    static inline const std::string SAVE_LEADERBOARD_INCREMENTAL = "Leaderboard/SaveIncremental";
    static inline const std::string GET_LEADERBOARD_VALUE_LIST = "Leaderboard/Value/GetList";
    // Matrix
    static inline const std::string GET_MATRIX_LIST = "Matrix/GetList";
    // Misc
    static inline const std::string BATCH_CALL = "Misc/BatchExecute";
    // The unit stands only in the constant's name; the path is "Misc/GetServerTime", so a search
    // for the path text has to leave it out.
    static inline const std::string GET_SERVER_TIME_MS = "Misc/GetServerTime";
    static inline const std::string PING = "Misc/Ping";
    // PlayHistory
    static inline const std::string CREATE_PLAY_HISTORY = "PlayHistory/Create";
    static inline const std::string GET_PLAY_HISTORY = "PlayHistory/Get";
    static inline const std::string SAVE_PLAY_HISTORY = "PlayHistory/Save";
    // Save and SaveValue are two methods with their own paths, and one constant's text is the
    // beginning of the other's. Compare whole names, not prefixes.
    static inline const std::string SAVE_PLAY_HISTORY_VALUE = "PlayHistory/SaveValue";
    // Promo
    static inline const std::string GET_PROMO_LIST = "Promo/GetList";
    // PurchasableUnit
    static inline const std::string GET_PURCHASABLE_UNIT = "PurchasableUnit/Get";
    static inline const std::string GET_PURCHASABLE_UNIT_LIST = "PurchasableUnit/GetList";
    static inline const std::string GET_PURCHASABLE_UNIT_LIST_BY_CATEGORY_KEY = "PurchasableUnit/GetListByCategoryKey";
    // The literal sits on its own line only for width. It differs from the constant above in the
    // last words, ByCatalogItemKey against ByCategoryKey, and both end in Key, unlike
    // "CatalogItem/GetListByCategory".
    static inline const std::string GET_PURCHASABLE_UNIT_LIST_BY_CATALOG_ITEM_KEY =
        "PurchasableUnit/GetListByCatalogItemKey";
    // Rating
    static inline const std::string GET_RATING = "Rating/Get";
    static inline const std::string GET_RATING_PAGE = "Rating/GetPage";
    static inline const std::string GET_RATING_USERS = "Rating/GetUsers";
    static inline const std::string RESET_RATING = "Rating/Reset";
    static inline const std::string SAVE_RATING = "Rating/Save";
    static inline const std::string GET_RATING_LIST_FOR_USER = "Rating/GetListForUser";
    // Sale
    static inline const std::string GET_SALE_LIST = "Sale/GetList";
    static inline const std::string GET_SALE_LIST_BY_PU = "Sale/GetListByPU";
    // GetPUList and GetListByPU contain the same parts in another order, yet are two methods;
    // check the order when picking one.
    static inline const std::string GET_SALE_PU_LIST = "Sale/GetPUList";
    // User
    static inline const std::string GET_USER_SHARED_INVENTORY_LIST = "User/SharedInventory/GetList";
    static inline const std::string GET_USER_SHARED_INVENTORY_LIST_FROM_POOL = "User/SharedInventory/GetListFromPool";
    // The three pool and list constants grow by one suffix each: GetList, GetListFromPool,
    // GetListFromPoolType. A shortened name is still a listed method, so a slip here gives no
    // compile error.
    static inline const std::string GET_USER_SHARED_INVENTORY_LIST_FROM_POOL_TYPE =
        "User/SharedInventory/GetListFromPoolType";
    static inline const std::string SAVE_USER_SHARED_INVENTORY = "User/SharedInventory/Save";
    static inline const std::string GET_USER_SHARED_INVENTORY = "User/SharedInventory/Get";
    static inline const std::string GET_USER_ZEMBRA_DATA = "User/ZembraData/Get";
    static inline const std::string GET_USER_ZEMBRA_DATA_LIST = "User/ZembraData/GetList";
    static inline const std::string SAVE_USER_ZEMBRA_DATA = "User/ZembraData/Save";
    static inline const std::string DELETE_USER_GAME_DATA = "User/GameData/Delete";
    static inline const std::string GET_USER_GAME_DATA = "User/GameData/Get";
    static inline const std::string GET_USER_GAME_DATA_LIST = "User/GameData/GetList";
    static inline const std::string GET_USER_GAME_DATA_LIST_BY_KEY = "User/GameData/GetListByKey";
    static inline const std::string GET_USER_GAME_DATA_LIST_BY_KEY_AND_USER = "User/GameData/GetListByKeyAndUser";
    // Number and order both change against the constant above: ByKeyAndUser has one key, then one
    // user, while ByUsersAndKeys has users first, both in the plural.
    static inline const std::string GET_USER_GAME_DATA_LIST_BY_USERS_AND_KEYS = "User/GameData/GetListByUsersAndKeys";
    static inline const std::string SAVE_USER_GAME_DATA = "User/GameData/Save";
    static inline const std::string GET_USER_INVENTORY_ALL = "User/Inventory/GetAll";
    static inline const std::string GET_USER_INVENTORY_CATEGORY = "User/Inventory/GetCategory";
    static inline const std::string SAVE_USER_INVENTORY = "User/Inventory/Save";
    static inline const std::string SAVE_USER_INVENTORY_LIST = "User/Inventory/SaveList";
    // Save, SaveList and SavePayload are three methods of the same sub-area; the last segment
    // alone tells them apart.
    static inline const std::string SAVE_USER_INVENTORY_PAYLOAD = "User/Inventory/SavePayload";
    static inline const std::string GET_USER_INVENTORY = "User/Inventory/Get";
    static inline const std::string GET_USER_INVENTORY_LIST = "User/Inventory/GetList";
    static inline const std::string GET_USER_PUBLIC_INVENTORY_ALL = "User/PublicInventory/GetAll";
    // The verb is split around the area in the constant and joined in the path: GIVE ... TO gives
    // "GiveTo", as TAKE ... FROM gives "TakeFrom".
    static inline const std::string GIVE_USER_PUBLIC_INVENTORY_TO = "User/PublicInventory/GiveTo";
    static inline const std::string PUBLISH_USER_PUBLIC_INVENTORY = "User/PublicInventory/Publish";
    static inline const std::string TAKE_USER_PUBLIC_INVENTORY_FROM = "User/PublicInventory/TakeFrom";
    static inline const std::string GET_USER_GAME_STATISTIC = "User/GameStatistic/Get";
    static inline const std::string GET_USER_ZEMBRA_STATISTIC = "User/ZembraStatistic/Get";
    // Not to be mixed up with GET_SOCIAL_USER_INFO further down, whose text is the single word
    // "GetUserInfo" with no area.
    static inline const std::string GET_USER_INFO = "User/Info/Get";
    static inline const std::string GET_USER_INFO_LIST = "User/Info/GetList";
    static inline const std::string SAVE_USER_INFO = "User/Info/Save";
    static inline const std::string SAVE_USER_INFO_UNIQUE = "User/Info/SaveUnique";
    // This is the "User/" path; the Aggregation area has its own statistic list with nearly the
    // same constant name.
    static inline const std::string GET_USER_SPENT_SUM_STATISTIC_LIST = "User/SpentSumStatistic/GetList";
    static inline const std::string GET_USER_LIST = "User/GetList";
    static inline const std::string GET_USER_LIST_BY_INTERNAL_IDS = "User/GetListByInternalIds";
    // USER appears twice on purpose of the path: the first is the area, the second begins the
    // sub-area "UserProfileHistory".
    static inline const std::string SAVE_USER_USER_PROFILE_HISTORY = "User/UserProfileHistory/Save";
    // Store
    static inline const std::string BUY_STORE = "Store/Buy";
    static inline const std::string GET_STORE_FREE = "Store/GetFree";
    // UniversalLeaderboard
    static inline const std::string DELETE_UNIVERSAL_LEADERBOARD_POINTS = "UniversalLeaderboard/DeletePoints";
    static inline const std::string GET_UNIVERSAL_LEADERBOARD_PAGE = "UniversalLeaderboard/GetPage";
    static inline const std::string GET_UNIVERSAL_LEADERBOARD_RANK = "UniversalLeaderboard/GetRank";
    static inline const std::string SAVE_UNIVERSAL_LEADERBOARD_INCREMENTAL = "UniversalLeaderboard/SaveIncremental";
    // This area names its points in the method, SavePoints and DeletePoints, where Leaderboard has
    // a plain Save. Swapping only the area word of a path therefore does not always give a listed
    // method.
    static inline const std::string SAVE_UNIVERSAL_LEADERBOARD_POINTS = "UniversalLeaderboard/SavePoints";
    static inline const std::string GET_UNIVERSAL_LEADERBOARD_VALUE_LIST = "UniversalLeaderboard/Value/GetList";
    // UserZembraCounter
    static inline const std::string GET_USER_ZEMBRA_COUNTER_LIST = "UserZembraCounter/GetList";
    static inline const std::string INCREASE_USER_ZEMBRA_COUNTER = "UserZembraCounter/Increase";
    // UserGameCounter
    static inline const std::string GET_USER_GAME_COUNTER_LIST = "UserGameCounter/GetList";
    static inline const std::string INCREASE_USER_GAME_COUNTER = "UserGameCounter/Increase";
    // Tournament
    static inline const std::string GET_TOURNAMENT = "Tournament/Get";
    static inline const std::string GET_TOURNAMENT_LIST = "Tournament/GetList";
    static inline const std::string GET_TOURNAMENT_LIST_FILTERED = "Tournament/GetListFiltered";
    static inline const std::string GET_TOURNAMENT_WINNER_LIST = "Tournament/Winner/GetList";
    // Winner is a sub-area with two methods, so the last segment decides whether the winner list
    // or GetTournaments is called.
    static inline const std::string GET_TOURNAMENT_WINNER_TOURNAMENTS = "Tournament/Winner/GetTournaments";
    // ABTest
    static inline const std::string ASSIGN_AB_TEST_USER_TO_GROUP = "ABTest/AssignUserToGroup";
    static inline const std::string GET_AB_TEST = "ABTest/Get";
    static inline const std::string GET_AB_TEST_LIST = "ABTest/GetList";
    // AB_TEST is written "ABTest" in the path, without an underscore. UserGroup and UserTest are
    // sub-areas, which is why these paths have three segments and the two above have two.
    static inline const std::string GET_AB_TEST_USER_GROUP = "ABTest/UserGroup/Get";
    static inline const std::string GET_AB_TEST_USER_TEST_LIST = "ABTest/UserTest/GetList";
    // Order
    static inline const std::string GET_ORDER_LIST = "Order/GetList";
    // Message
    static inline const std::string SEND_MESSAGE = "Message/Send";
    static inline const std::string ACCEPT_MESSAGE = "Message/Accept";
    static inline const std::string CANCEL_MESSAGE = "Message/Cancel";
    static inline const std::string REJECT_MESSAGE = "Message/Reject";
    static inline const std::string GET_MESSAGE_LIST_SENT = "Message/GetListSent";
    // Direction is part of the method name: GetListSent and GetListReceived are separate calls,
    // with no common list method among these constants.
    static inline const std::string GET_MESSAGE_LIST_RECEIVED = "Message/GetListReceived";
    // UserAchievement
    static inline const std::string SAVE_USER_ACHIEVEMENT = "UserAchievement/Save";
    static inline const std::string DELETE_USER_ACHIEVEMENT = "UserAchievement/Delete";
    // Save, Delete and GetList are the same three methods that UserGameScore has; the first
    // segment alone keeps the two areas apart.
    static inline const std::string GET_USER_ACHIEVEMENT_LIST = "UserAchievement/GetList";
    // GameAchievement
    static inline const std::string GET_GAME_ACHIEVEMENT_BY_URL = "GameAchievement/GetByUrl";
    static inline const std::string GET_GAME_ACHIEVEMENT_LIST = "GameAchievement/GetList";
    // UserGameScore
    static inline const std::string SAVE_USER_GAME_SCORE = "UserGameScore/Save";
    static inline const std::string DELETE_USER_GAME_SCORE = "UserGameScore/Delete";
    static inline const std::string GET_USER_GAME_SCORE_LIST = "UserGameScore/GetList";
    // Asset
    static inline const std::string GET_ASSET_BY_TYPE_BY_KEY = "Asset/GetByTypeByKey";
    static inline const std::string GET_ASSET_BY_TYPE_BY_GROUP_BY_KEY = "Asset/GetByTypeByGroupByKey";
    static inline const std::string GET_ASSET_BY_TYPE_BY_GROUP = "Asset/GetByTypeByGroup";
    static inline const std::string GET_ASSET_BY_TYPE = "Asset/GetByType";
    static inline const std::string GET_ASSET_BY_KEYS = "Asset/GetByKeys";
    static inline const std::string GET_ASSET_BY_TYPE_BY_GROUP_BY_KEYS = "Asset/GetByTypeByGroupByKeys";
    // Several Asset names differ by one letter: GetByTypeByKey and GetByTypeByKeys are both
    // listed, so the compiler accepts either. The parts keep the order type, group, key, and
    // GetByKeys is the one without a type.
    static inline const std::string GET_ASSET_BY_TYPE_BY_KEYS = "Asset/GetByTypeByKeys";
    // Security
    static inline const std::string TRANSACTION_SECURITY_UNIQ_ID_GET = "Security/TransactionUniqIdGet";
    // plain names
    static inline const std::string APP_REQUEST = "appRequest";
    static inline const std::string APP_REQUESTS_LIST = "appRequestsList";
    static inline const std::string APP_REQUEST_GET = "appRequestGet";
    static inline const std::string APP_REQUEST_DELETE = "appRequestDelete";
    // The names in this group have no area and no slash, and their first letter varies:
    // "appRequest" but "MultiQuery". The client compares and sends the text as it stands, so the
    // case has to be kept.
    static inline const std::string MULTI_QUERY = "MultiQuery";
    static inline const std::string GET_SOCIAL_USER_INFO = "GetUserInfo";
    static inline const std::string GET_FRIENDS_COUNT = "GetFriendsCount";
    static inline const std::string GET_FRIENDS_NOT_APP = "GetFriendsNotApp";
    static inline const std::string GET_ALL_FRIENDS = "GetAllFriends";
    static inline const std::string GET_BALANCE = "GetBalance";
    static inline const std::string ADD_NEWS_WITH_TIMEOUT = "addNewsWithTimeout";
    // The reset has a name of its own that contains the whole of the name above after its first
    // word, so a search for one in any letter case also finds the other.
    static inline const std::string RESET_ADD_NEWS_WITH_TIMEOUT = "resetAddNewsWithTimeout";
    static inline const std::string ADD_NEWS_TO_USER = "addNewsToUser";
    static inline const std::string USER_ACTION_OBJECT_SAVE = "userActionObjectSave";
    static inline const std::string USER_ACTION_OBJECT_DELETE = "userActionObjectDelete";
    static inline const std::string USER_ACTION_OBJECT_GET_LIST = "userActionObjectGetList";
    static inline const std::string PURCHASE_BY_FB_CREDITS = "purchaseByFBCredits";
    static inline const std::string PURCHASE_BY_MOBILE = "purchaseByMobile";
    static inline const std::string PURCHASE_BY_SOCIAL_GOLD = "purchaseBySocialGold";
    static inline const std::string PURCHASE_BY_SUPER_REWARDS = "purchaseBySuperRewards";
    static inline const std::string SHOW_FRIENDS_ADD = "showFriendsAdd";
    static inline const std::string PURCHASE_ITEM = "purchaseItem";
    static inline const std::string CREATE_SUBSCRIPTION = "createSubscription";
    static inline const std::string MODIFY_SUBSCRIPTION = "modifySubscription";
    static inline const std::string CHANGE_SUBSCRIPTION = "changeSubscription";
    static inline const std::string CANCEL_SUBSCRIPTION = "cancelSubscription";
    static inline const std::string REACTIVATE_SUBSCRIPTION = "reactivateSubscription";
    static inline const std::string GET_USER_ACCESS_TOKEN = "getUserAccessToken";
    static inline const std::string EARN_WITH_OFFER_WALL = "earnWithOfferWall";
    static inline const std::string EARN_WITH_DEAL_SPOT = "earnWithDealSpot";
    // The constant and its text share this spelling. The text is what a call would carry, so
    // renaming the constant is a local matter while changing the text changes the method asked
    // for.
    static inline const std::string ACCQUIRE_PERMISSION = "accquirePermission";
    static inline const std::string ASK_PERMISSION = "askPermission";
};

}  // namespace quorvale
