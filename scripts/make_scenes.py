#!/usr/bin/env python3
"""Writes content/Level.scene.json and content/Menu.scene.json.

The level scene holds copies of the player character (Characters/Player) and of the four uniform cards
(UI/Uniform Cards/*), because a scene lists its objects itself; run this again after changing those
templates. Standard library only.
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def load(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return json.load(f)


def prefixed(objects, prefix):
    """A copy of a template's objects with every local id (and reference to one) given a prefix."""
    objects = copy.deepcopy(objects)
    ids = set()
    for o in objects:
        if "id" in o:
            ids.add(o["id"])
        for c in o.get("components", []):
            if "id" in c:
                ids.add(c["id"])

    def fix(v):
        if isinstance(v, dict):
            if set(v) == {"ref"} and v["ref"] in ids:
                return {"ref": prefix + v["ref"]}
            return {k: fix(x) for k, x in v.items()}
        if isinstance(v, list):
            return [fix(x) for x in v]
        return v

    for o in objects:
        if "id" in o:
            o["id"] = prefix + o["id"]
        if "parent" in o:
            o["parent"] = prefix + o["parent"]
        for c in o.get("components", []):
            if "id" in c:
                c["id"] = prefix + c["id"]
            if "fields" in c:
                c["fields"] = fix(c["fields"])
    return objects


def rect(anchor_min, anchor_max, pos, size, pivot=None):
    f = {"anchorMin": anchor_min, "anchorMax": anchor_max, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        f["pivot"] = pivot
    return {"type": "RectTransform", "fields": f}


def text(t, size, color="#FFFFFF", font="Fonts/OdudaBold", align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "font": {"asset": font}, "alignment": align,
                                       "color": color, "raycastTarget": False}}


def call(target, component, method, argument=None):
    c = {"target": {"ref": target}, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


CLICK = call("sound", "SoundManager", "PlaySound", "UI")


def button(obj_id, name, parent, pos, size, label, color, on_click, anchor=(0.5, 0.5), sprite="Pictures/UI/Button"):
    return [
        {"id": obj_id, "name": name, "parent": parent, "components": [
            rect(list(anchor), list(anchor), pos, size, list(anchor)),
            {"type": "Image", "fields": {"sprite": {"asset": sprite}, "color": color}},
            {"type": "Button", "fields": {"onClick": [CLICK] + on_click}}]},
        {"name": name + " Label", "parent": obj_id, "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), text(label, 40 if size[1] >= 100 else 28)]},
    ]


def panel(obj_id, name, parent, title, title_color, active=False):
    return [
        {"id": obj_id, "name": name, "parent": parent, "active": active, "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), {"type": "Image", "fields": {"color": "#00000088"}}]},
        {"id": obj_id + "Box", "name": name + " Box", "parent": obj_id, "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 40], [440, 420]),
            {"type": "Image", "fields": {"sprite": {"asset": "Pictures/UI/Button"}, "color": "#FFFFFF"}}]},
        {"name": name + " Title", "parent": obj_id + "Box", "components": [
            rect([0.5, 1], [0.5, 1], [0, -80], [400, 90]), text(title, 56, title_color)]},
    ]


UNIFORMS = [("FireFighter", "Firefighter", "#E8542B"), ("Militar", "Soldier", "#5E7A2E"),
            ("Paramedic", "Paramedic", "#2FA35A"), ("Police", "Police", "#1F3A8A")]
CHECKLIST = {"FireFighter": "Helmet  Jacket  Pants  Boots", "Militar": "Helmet  Jacket  Pants  Boots",
             "Paramedic": "Cap  Shirt  Pants  Shoes", "Police": "Cap  Shirt  Pants  Boots"}

# Every sentence a player reads comes from the texts table (content/Localization): the English text a
# label is written with here names its tag.
TAGS = {
    "Play": "button.play.text", "Retry": "button.retry.text", "Next": "button.next.text",
    "Pick your uniform": "checklist.hint.text", "Choose your uniform": "choose.title.text",
    "Wrong uniform!": "lose.title.text", "Well done!": "win.title.text",
    "Firefighter": "uniform.firefighter.name", "Soldier": "uniform.soldier.name",
    "Paramedic": "uniform.paramedic.name", "Police": "uniform.police.name",
    "Settings": "settings.title.text", "Free coins": "freecoins.title.text", "No ads": "shop.noads.text",
    "Shop": "shop.title.text", "Menu": "button.menu.text",
}
TAGS.update({CHECKLIST[u]: "checklist.%s.text" % u.lower() for u in ("Paramedic", "Police")})
TAGS[CHECKLIST["FireFighter"]] = "checklist.pieces.text"


def localize(objects):
    for o in objects:
        comps = o.get("components", [])
        if any(c["type"] == "LocalizedElement" for c in comps):
            continue  # localized in its template already
        for c in list(comps):
            if c["type"] == "Text" and c["fields"].get("text") in TAGS:
                comps.append({"type": "LocalizedElement", "fields": {"key": {"tagId": TAGS[c["fields"]["text"]]}}})
    return objects


SOUNDS = [("UI", "Click"), ("PickUp", "PickUp"), ("WrongPickUp", "WrongPickUp"), ("Win", "Win"), ("Lose", "Lose"),
          ("Coins", "Coins"), ("MusicGamePlay", "MusicLoop")]


def play_sound(name):
    """A script action that plays one of the sound manager's clips."""
    return {"type": "ActionCallMethod", "fields": {"target": {"ref": "sound"}, "component": "SoundManager",
                                                   "method": "PlaySound", "argument": name}}


def analytics_event(name):
    return {"type": "ActionDispatchAnalyticsEvent", "fields": {"eventName": name}}


CHECKLIST_CAMERA_SIZE = 5  # the interface camera's orthographic size: half the 960-unit height is 5 units
# Where the runner starts: 12 units before the first row of pieces (z 4 to 5 on the road's first chunk),
# a second and a half at the base speed of 8 and a second at the fastest upgraded one, to see them and
# steer a lane aside. The start road under it reaches a little behind, out of the camera's view.
RUNNER_START_Z = -8
START_ROAD_LENGTH = 14
# Below every other shape of the level (the mini-games' own floors use -2 and -1), and the start road
# just above it.
GROUND_SORTING_ORDER = -10
START_ROAD_SORTING_ORDER = -5
# The Level's end windows and pop-ups: above the mini-games' canvases (sorting order 5).
WINDOWS_SORTING_ORDER = 10
UI_LAYER = 5  # the layer of the checklist's 3D pieces, drawn by the camera tagged "UICamera" only


def shake_preset(name):
    """A camera shake preset (Effects/Camera Shake: "small" or "big") as a component to add to a camera."""
    for c in load("Effects/Camera Shake.template.json")["objects"][0]["components"]:
        if c.get("id") == name:
            return {"type": c["type"], "fields": copy.deepcopy(c["fields"])}
    raise KeyError(name)


def blob_shadow(player):
    """The player copy with the blob shadow (Effects/Blob Shadow) under it instead of its flat shadow plane:
    the controller on the character, the shadow object beside it (not a child, so it stays on the ground)."""
    template = prefixed(load("Effects/Blob Shadow.template.json")["objects"], "playerShadow_")
    controller = template[0]["components"][0]
    player = [o for o in player if not (o.get("name") == "Shadow" and o.get("parent") == "player_model")]
    player[0]["components"].append(controller)
    shadow = [dict(o) for o in template[1:]]
    shadow[0]["name"] = "Player Shadow"
    del shadow[0]["parent"]
    return player + shadow


def uniform_checklist():
    """The checklist of the chosen uniform's pieces (Effects/Uniform Checklist) at the top of the run: a
    strip on its own canvas drawn through the main camera, each uniform's 3D pieces (named "<type>
    Checklist", shown when that uniform is chosen) seen by the interface camera, coloured and punched as
    the character wears them."""
    objects = prefixed(load("Effects/Uniform Checklist.template.json")["objects"], "checklist_")
    # Below the level number and the money: the strip and, by as many interface-camera units, its pieces.
    drop = 80
    for o in objects:
        if o.get("id") == "checklist_strip":
            o["components"][0]["fields"]["anchoredPosition"] = [0, -drop]
        if o.get("layer") == UI_LAYER and o.get("parent", "").endswith("Pieces"):
            o["placement"]["position"][1] -= drop * CHECKLIST_CAMERA_SIZE / 480.0
            utype, part = o["name"].split(" ")
            o["name"] = "%s Checklist %s" % (utype, part)  # the character's own pieces keep the plain names
        if o["name"].endswith(" Pieces"):
            o["name"] = o["name"][:-len(" Pieces")] + " Checklist"
        for c in o.get("components", []):
            if c["type"] == "UniformDisplayController":
                c["fields"]["onUniformSet"] = "OnUniformSelected"
            if c["type"] == "Canvas":
                c["fields"]["worldCamera"] = {"ref": "mainCamera"}
    return objects


def services(pooled=()):
    """The sound manager (its loop sources come from the pool), the ads and analytics managers and the
    money: the currency controller and the salary manager with the level salary source."""
    pool = [{"itemName": "LoopAudioSource", "objectToPool": {"template": "UI/LoopAudioSource"}, "amountToPool": 1,
             "shouldExpand": True}] + list(pooled)
    return [
        {"id": "pool", "name": "Pool", "components": [{"type": "ObjectPooler", "fields": {"itemsToPool": pool}}]},
        {"id": "sound", "name": "Sound", "components": [
            {"type": "AudioSource", "fields": {"playOnAwake": False}},
            {"type": "SoundManager", "fields": {"audios": [{"audioName": n, "clip": {"asset": "Sounds/" + f}}
                                                           for n, f in SOUNDS]}}]},
        {"name": "Ads", "components": [{"type": "AdsManager"}]},
        {"name": "Analytics", "components": [{"type": "AnalyticManager"}]},
        {"id": "economy", "name": "Economy", "components": [
            {"type": "CurrencyController"},
            {"type": "SalaryManager", "fields": {"unlockableDataNames": ["LevelSalarySource"],
                                                 "SalaryVariable": {"name": "salary"}}},
            {"type": "UpgradesManager", "fields": {"upgradesData": {"asset": "Economy/Upgrades"}}}]},
    ]


def money_label():
    """The money counter top right: the balance in its short form, following every change."""
    objects = load("Economy/MoneyLabel.template.json")["objects"]
    return [dict(o, parent=o.get("parent", "canvas")) for o in copy.deepcopy(objects)]


def set_active(ref, active):
    return {"type": "ActionSetActive", "fields": {"object": {"value": {"ref": ref}}, "active": {"value": active}}}


def reward_window():
    """The win: the reward window (UI/Windows/Reward Window) as "Win Panel", hidden until the level is won.
    Its payout counts the weekly salary up and sends notes from it to the money counter; the "3X" offer and
    its refusal (both hidden until the win flow has asked whether a video can be shown) pay the salary once
    (three times or once), then give way to Next, which without an offer shows once the payout has begun.
    The payout pays once per showing whatever is tapped, and leaving settles what is still on its way."""
    notes = ["note%d" % i for i in range(10)]
    objects = prefixed(load("UI/Windows/Reward Window.template.json")["objects"], "win_")
    objects[0].update(name="Win Panel", parent="windowsCanvas", active=False)
    for o in objects:
        for c in o.get("components", []):
            if c.get("id") == "win_payout":
                c["fields"].update({"_cashIconList": [{"ref": n} for n in notes], "_targetTransform": {"ref": "money"}})
            if c["type"] == "Button" and o["id"] in ("win_tripleButton", "win_skipButton"):
                # The offer plays the rewarded video first (over everything): three times the salary when
                # it is watched; the refusal pays once at once.
                pay = [call("tripleFlow", "ActionList", "Execute")] if o["id"] == "win_tripleButton" else c["fields"]["onClick"]
                c["fields"]["onClick"] = [CLICK] + pay + [
                    call("win_tripleButton", "SceneObject", "SetActive", False),
                    call("win_skipButton", "SceneObject", "SetActive", False),
                    call("next", "SceneObject", "SetActive", True)]
    def multiplier(m):
        return {"type": "ActionSetWeeklySalaryMultiplier", "fields": {
            "weeklySalaryCashUIController": {"ref": "win_payout"}, "multiplier": {"value": m}}}

    objects.append({"name": "Triple Flow", "components": [
        {"id": "tripleFlow", "type": "ActionList", "fields": {"actions": [
            {"type": "ActionShowInterstitial", "fields": {
                "adType": "RewardedVideo", "rewardedVideo": "End_level_Winnings",
                "rewardActions": {"ref": "tripleWatched"}, "rewardFailedActions": {"ref": "tripleMissed"}}}]}},
        {"id": "tripleWatched", "type": "ActionList", "fields": {"actions": [multiplier(3)]}},
        {"id": "tripleMissed", "type": "ActionList", "fields": {"actions": [multiplier(1)]}}]})
    for i, n in enumerate(notes):
        objects.append({"id": n, "name": "Note %d" % i, "parent": "win_payoutArea", "active": False, "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 0], [56, 30]), {"type": "Image", "fields": {"color": "#4CAF50"}}]})
    return objects


def windows_demo_objects(first, last):
    """The objects of the windows example from `first` to `last` (ids), the settings window or the pop-up."""
    objects = load("WindowsDemo.scene.json")["objects"]
    ids = [o.get("id") for o in objects]
    return copy.deepcopy(objects[ids.index(first):ids.index(last) + 1])


# Pop-ups raised during a run (a new place unlocked, a uniform first worn) wait in the pop-up queue: the
# Level's interface starts in the pop-up state, so the pop-up window refuses to show anything while the
# character runs. Closing the (empty) pop-up window when the level is decided returns the interface to
# all closed, and two seconds later the queue shows its first request, then the next one after each close.
RELEASE_POPUPS = {"type": "ActionWindow", "fields": {"action": "Close", "windowName": "WindowPopup"}}
POPUP_PRIORITY_UNLOCK, POPUP_PRIORITY_FIRST_WORN = 0, 1


def level_interface():
    """The Level's windows: the window manager, the interface state (holding pop-ups back during the run),
    fonts and the picture atlas for the pop-ups, the message window and the two pop-up sources."""
    message = prefixed(load("UI/Windows/Message Window.template.json")["objects"], "msg_")
    message[0]["parent"] = "canvas"
    # Low on the screen, clear of the caller text, and never in the way of a steering drag.
    message[0]["components"][0]["fields"].update(anchoredPosition=[0, -300], sizeDelta=[340, 80])
    for o in message:
        for c in o["components"]:
            if c["type"] in ("Image", "RichText"):
                c.setdefault("fields", {})["raycastTarget"] = False
    return [
        {"name": "Interface Services", "components": [
            {"type": "DeferredCallRunner"},
            {"type": "UIStateManager", "fields": {"mInitialUiState": "POPUPOPEN",
                                                  "m_States": [{"asset": "UI/States/AllClosed"},
                                                               {"asset": "UI/States/PopUpOpen"}]}},
            {"type": "FontManager", "fields": {"fonts": [{"asset": "Fonts/OdudaBold"}, {"asset": "Fonts/OdudaRegular"},
                                                         {"asset": "Fonts/OdudaSemiBold"}]}},
            {"type": "UIAtlasController", "fields": {"uiAtlas": {"asset": "Pictures/Interface"}}}]},
        {"name": "Windows", "components": [{"type": "WindowManager", "fields": {"_initialWindow": ""}}]},
        {"name": "Popup Sources", "components": [
            {"id": "themeUnlock", "type": "ThemeUnlockPopup", "fields": {
                "titleTag": {"tagId": "popup.unlock.title"}, "buttonTag": {"tagId": "button.ok.text"},
                "priority": POPUP_PRIORITY_UNLOCK}},
            {"type": "FirstWornPopup", "fields": {
                "onUniformSet": "OnUniformSelected", "titleTag": {"tagId": "popup.firstworn.title"},
                "descriptionTag": {"tagId": "popup.firstworn.text"}, "buttonTag": {"tagId": "button.ok.text"},
                "priority": POPUP_PRIORITY_FIRST_WORN}},
            # A worn piece takes its uniform's colour in the checklist.
            {"type": "UniformWornColors", "fields": {"onUniformSet": "OnUniformSelected", "wornColors": [
                {"uniformType": u, "color": colour} for u, _, colour in UNIFORMS]}}]},
    ] + message


def level_overlays():
    """The pooled overlay windows of the run (opened when the level starts; their elements draw no input
    target): a bubble over the runner per piece picked up, a marker over the finish and the run's bar,
    handed out by RunOverlays."""
    def overlay(obj_id, name, window, fields):
        return {"id": obj_id, "name": name, "parent": "canvas", "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), {"type": "CanvasGroup"},
            {"type": window, "fields": dict({"canvasGroup": {"ref": obj_id}}, **fields)}]}
    return [
        # A bubble lives about 1.5 s and pieces come a few a second: made up front, the pool never grows
        # (and never builds a bubble) during the run.
        overlay("bubbles", "Piece Bubbles", "WindowBubbleImages", {"minBubbleImages": 8,
                                                                   "bubble": {"template": "UI/Overlays/Piece Bubble"}}),
        overlay("markers", "Finish Markers", "WindowUISprites", {"imageSprite": {"template": "UI/Overlays/Finish Marker"}}),
        overlay("bars", "Run Bars", "WindowCircularBars", {"minCircleBarQty": 1, "circle": {"template": "UI/Overlays/Run Bar"}}),
        {"id": "runOverlays", "name": "Run Overlays", "components": [{"type": "RunOverlays", "fields": {
            "onUniformSet": "OnUniformSelected", "runner": {"ref": "player"}, "bubbleOffset": [1.2, 1.4]}}]},
    ]


def level_scene():
    objects = [
        {"name": "Events", "components": [{"type": "EventManager"}]},
        {"name": "Localization", "components": [{"type": "LocalizationManager"}]},
        {"name": "Levels", "components": [{"type": "LevelsManager"}]},
        {"id": "game", "name": "Game", "components": [{"type": "GameManager", "fields": {
            "OnGamePlayStart": [call("player", "PlayerCharacterCustom", "SetControllable", True)],
            "OnGamePlayEnd": [call("player", "PlayerCharacterCustom", "SetControllable", False),
                              call("runOverlays", "RunOverlays", "EndRun")],
            "OnPlayerLose": [call("player", "PlayerCharacterCustom", "SetControllable", False),
                             call("losePanel", "SceneObject", "SetActive", True),
                             call("loseFlow", "ActionList", "Execute")],
            "OnPlayerWon": [call("player", "PlayerCharacterCustom", "SetControllable", False),
                            call("win_reward", "SceneObject", "SetActive", True),
                            call("win_reward", "WindowMonetaryReward", "Open"),
                            call("themeUnlock", "ThemeUnlockPopup", "RequestForCurrentLevel"),
                            call("winFlow", "ActionList", "Execute")]}}]},
        # The win: the sound, the coins and, once the panel has shown the salary, its payout into the money.
        {"id": "winFlow", "name": "Win Flow", "components": [{"type": "ActionList", "fields": {"actions": [
            analytics_event("level_won"), RELEASE_POPUPS, play_sound("Win"),
            {"type": "ActionSetActive", "fields": {"object": {"value": {"ref": "coinBurst"}}, "active": {"value": True}}},
            {"type": "ActionWait", "fields": {"waitTime": 0.3}},
            play_sound("Coins"),
            # The "3X" offer only while a rewarded video can be shown; else the salary is paid once at once.
            {"type": "ActionBranch", "fields": {
                "conditions": [{"type": "ConditionRewardVideoAvailability", "fields": {"compareTo": {"value": True}}}],
                "actions": [set_active("win_tripleButton", True), set_active("win_skipButton", True),
                            set_active("next", False)],
                "elseActions": [set_active("win_tripleButton", False), set_active("win_skipButton", False),
                                {"type": "ActionSetWeeklySalaryMultiplier", "fields": {
                                    "weeklySalaryCashUIController": {"ref": "win_payout"},
                                    "multiplier": {"value": 1}}},
                                set_active("next", True)]}}]}}]},
        {"id": "loseFlow", "name": "Lose Flow", "components": [{"type": "ActionList", "fields": {"actions": [
            analytics_event("level_lost"), RELEASE_POPUPS, play_sound("Lose")]}}]},
        # Next: the salary still on its way is paid at once, then an interstitial may be shown between
        # levels (the ads service answers at once when off).
        {"id": "nextFlow", "name": "Next Flow", "components": [{"type": "ActionList", "fields": {"actions": [
            {"type": "ActionCallMethod", "fields": {"target": {"ref": "win_payoutArea"},
                                                    "component": "WeeklySalaryCashUIController",
                                                    "method": "SettlePayout"}},
            {"type": "ActionShowInterstitial", "fields": {"adType": "Interstitial", "placement": "End_Level_Winnings"}},
            {"type": "ActionCallMethod", "fields": {"target": {"ref": "game"}, "component": "GameManager",
                                                    "method": "LoadNextLevel"}}]}}]},
        {"name": "Music", "components": [{"type": "BackgroundSound"}]},
        # The road's level number is read when the road manager wakes, so the road waits inactive until
        # the start script has set "level" from the player's counter.
        {"id": "road", "name": "Road", "active": False,
         "components": [{"type": "RoadManager", "fields": {"finishChunk": {"template": "Road/Finish"}}}]},
        # The window manager switches every window's object on when it registers them: the reward window
        # goes back to waiting switched off for the win, and the run's overlays open.
        {"name": "Level Start", "components": [
            {"type": "Trigger", "fields": {"igniters": [{"type": "IgniterStart"}], "actions": [{"ref": "startList"}]}},
            {"id": "startList", "type": "ActionList", "fields": {"actions": [
                analytics_event("level_start"), set_active("win_reward", False)] + [
                {"type": "ActionWindow", "fields": {"action": "Open", "windowName": w}}
                for w in ("WindowBubbleImages", "WindowUISprites", "WindowCircularBars")] + [
                {"type": "ActionSetVariable", "fields": {"variable": {"name": "level"},
                                                         "value": {"variable": {"name": "CurrentLevel"}}}},
                {"type": "ActionSetVariable", "fields": {"variable": {"name": "level"}, "operation": "Add",
                                                         "value": {"value": 1}}},
                {"type": "ActionSetActive", "fields": {"object": {"value": {"ref": "road"}}, "active": {"value": True}}},
                {"type": "ActionCallMethod", "fields": {"target": {"ref": "game"}, "component": "GameManager",
                                                        "method": "StartGameLoop"}}]}}]},
        {"name": "Spawner", "components": [
            {"type": "CollectableSpawner", "fields": {"onUniformSelectedEventName": "OnUniformSelected"}}]},
        # The finish chunk counts "FinishReached" up; the run ends and the mini-game is placed ahead.
        {"id": "launcher", "name": "Mini Game Launcher", "components": [
            # Far enough ahead that the mini-games' cameras (up to 17 units behind their centre) stand past
            # the runner, who stops on the finish line.
            {"type": "MiniGameLauncher", "fields": {"offset": [0, 0, 18]}},
            {"type": "Trigger", "fields": {"igniters": [{"type": "IgniterVariableChange",
                                                         "fields": {"variable": {"name": "FinishReached"}}}],
                                           "actions": [{"ref": "finishList"}]}},
            # The run's caller box and checklist go: the mini-game shows its own caller text, timer and
            # scoreboard where they were (the next level's scene has them again).
            {"id": "finishList", "type": "ActionList", "fields": {"actions": [
                {"type": "ActionCallMethod", "fields": {"target": {"ref": "game"}, "component": "GameManager",
                                                        "method": "EndGamePlay"}},
                set_active("caller", False), set_active("checklist_root", False),
                {"type": "ActionCallMethod", "fields": {"target": {"ref": "launcher"}, "component": "MiniGameLauncher",
                                                        "method": "Launch"}}]}}]},
        # A mini-game reports its end by counting "MiniGamesWon" or "MiniGamesLost" up; its outcome is an
        # analytics event of its own (a loss by wrong pieces does not pass here).
        {"name": "Mini Game Result", "components": [
            {"type": "Trigger", "fields": {"igniters": [{"type": "IgniterVariableChange",
                                                         "fields": {"variable": {"name": "MiniGamesWon"}}}],
                                           "actions": [{"ref": "wonList"}]}},
            {"id": "wonList", "type": "ActionList", "fields": {"actions": [
                {"type": "ActionCallMethod", "fields": {"target": {"ref": "game"}, "component": "GameManager",
                                                        "method": "PlayerWon", "argument": True}},
                analytics_event("minigame_won")]}},
            {"type": "Trigger", "fields": {"igniters": [{"type": "IgniterVariableChange",
                                                         "fields": {"variable": {"name": "MiniGamesLost"}}}],
                                           "actions": [{"ref": "lostList"}]}},
            {"id": "lostList", "type": "ActionList", "fields": {"actions": [
                {"type": "ActionCallMethod", "fields": {"target": {"ref": "game"}, "component": "GameManager",
                                                        "method": "PlayerWon", "argument": False}},
                analytics_event("minigame_lost")]}}]},
        # The main camera leaves the interface layer to the checklist's own camera.
        {"name": "Main Camera", "tag": "MainCamera", "placement": {"position": [0, 6, -6], "rotation": [24, 0, 0]},
         "components": [{"id": "mainCamera", "type": "Camera", "fields": {
             "fieldOfView": 60, "backgroundColor": "#8FD3F4", "cullingMask": ~(1 << UI_LAYER)}},
                        {"type": "CameraBrain"}]},
        # The follow camera shakes (the small preset) when the character takes a wrong piece.
        {"name": "Follow Camera", "placement": {"position": [0, 6, -6], "rotation": [24, 0, 0]},
         "components": [{"type": "VirtualCamera", "fields": {"follow": {"ref": "player"}, "followOffset": [0, 5, -7],
                                                              "noiseAmplitudeGain": 0,
                                                              "lens": {"fieldOfView": 60, "nearClipPlane": 0.3,
                                                                       "farClipPlane": 200}}},
                        dict(shake_preset("small"), id="cameraShake")]},
        # The floors are drawn first, whatever their faces' distance to the camera: the ground, the start
        # road, the road's chunks (order -3), a mini-game's own floor (-2 and -1), then everything standing
        # on them. By depth alone the ground's one big face, whose middle the camera passes late in a long
        # level, would be drawn over everything in front of the camera.
        # The runner starts on a stretch of road of its own before the level's road (which begins at 0
        # with a row of pieces a few units in), so the first pieces are far enough ahead to be steered
        # round. Drawn under what stands on it, as the ground is.
        {"name": "Start Road", "placement": {"position": [0, -0.5, -START_ROAD_LENGTH / 2], "scale": [6, 1, START_ROAD_LENGTH]},
         "components": [{"type": "MeshRenderer", "fields": {"shape": "Box", "material": {"asset": "Materials/Road"},
                                                            "sortingOrder": START_ROAD_SORTING_ORDER}},
                        {"type": "BoxCollider"}]},
    ] + [
        {"name": "Start Kerb", "placement": {"position": [x, -0.3, -START_ROAD_LENGTH / 2], "scale": [0.4, 0.6, START_ROAD_LENGTH]},
         "components": [{"type": "MeshRenderer", "fields": {"shape": "Box", "material": {"asset": "Materials/Kerb"},
                                                            "sortingOrder": START_ROAD_SORTING_ORDER}},
                        # A wall along the road's edge, taller than the runner (as on every chunk).
                        {"type": "BoxCollider", "fields": {"size": [1, 10, 1], "center": [0, 0.45, 0]}}]}
        for x in (-3.2, 3.2)
    ] + [
        {"name": "Ground", "placement": {"position": [0, -0.6, 150], "scale": [200, 0.2, 420]},
         "components": [{"type": "MeshRenderer", "fields": {"shape": "Box", "material": {"asset": "Materials/Ground"},
                                                            "sortingOrder": GROUND_SORTING_ORDER}}]},
    ]
    player = prefixed(load("Characters/Player.template.json")["objects"], "player_")
    player[0]["id"] = "player"
    player[0]["tag"] = "Player"
    player[0]["placement"] = {"position": [0, 1.01, RUNNER_START_Z]}
    for o in player:
        if o.get("parent") == "player_root":
            o["parent"] = "player"
        for c in o.get("components", []):
            c["fields"] = json.loads(json.dumps(c.get("fields", {})).replace('"player_root"', '"player"'))
    for o in player:
        for c in o.get("components", []):
            if c["type"] == "PlayerCharacterCustom":
                c["id"] = "playerCharacter"
            # The outfit's judgement of each piece is heard: the pick-up or the wrong pick-up.
            if c.get("id") == "player_rightList":
                c["fields"]["actions"].append(play_sound("PickUp"))
            if c.get("id") == "player_wrongList":
                c["fields"]["actions"] += [play_sound("WrongPickUp"), {"type": "ActionCallMethod", "fields": {
                    "target": {"ref": "cameraShake"}, "component": "CameraShakeEnforcer", "method": "ShakeCamera"}},
                    {"type": "ActionShowAutoCloseMessage", "fields": {
                        "autoCloseTime": 1.5, "messageTagID": {"tagId": "message.wrongpiece.text"}}}]
    # The character wears what it picks up.
    player[0]["components"].append({"type": "OutfitLook"})
    objects += blob_shadow(player)
    burst = copy.deepcopy(load("Economy/CoinBurst.template.json")["objects"][0])
    objects.append(dict(burst, id="coinBurst", parent="player", active=False, placement={"position": [0, 1.5, 0]}))
    objects += services()
    # The bought upgrade levels reach the runner when the level starts (and on every purchase).
    objects.append({"name": "Upgrades", "components": [{"type": "UpgradesController", "fields": {"driveableProperty": {
        "m_Fields": [
            {"m_Target": {"ref": "playerCharacter"}, "m_FieldPath": "speed", "m_UpgradeKeyName": "RunSpeed"},
            {"m_Target": {"ref": "playerCharacter"}, "m_FieldPath": "angularSpeed", "m_UpgradeKeyName": "SteeringSpeed",
             "m_IsInteger": True},
            {"m_Target": {"asset": "Economy/LevelSalary"}, "m_FieldPath": "salaryBonus",
             "m_UpgradeKeyName": "SalaryBonus"}]}}}]})

    objects += [
        {"id": "canvas", "name": "Canvas", "components": [
            {"type": "RectTransform"},
            {"type": "Canvas", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960]}}]},
        {"name": "Steering", "parent": "canvas", "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), {"type": "TouchStick", "fields": {"mode": "ForcedOn", "radius": 90}}]},
        {"id": "levelLabel", "name": "Level Label", "parent": "canvas", "components": [
            rect([0, 1], [0, 1], [20, -20], [220, 50], [0, 1]),
            text("Level 1", 36, align="MiddleLeft"), {"type": "Shadow", "fields": {}},
            {"type": "LevelNumberLabel", "fields": {"variable": {"name": "level"}, "format": "Level {0}",
                                                  "formatTag": {"tagId": "level.title.text"}}}]},
    ] + money_label() + uniform_checklist() + [
        {"id": "checkNone", "name": "Checklist Hint", "parent": "checklist_strip", "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), text("Pick your uniform", 26, "#203040", "Fonts/OdudaSemiBold")]},
        {"id": "caller", "name": "Caller", "parent": "canvas", "active": False, "components": [
            rect([0.5, 1], [0.5, 1], [0, -212], [480, 80], [0.5, 1]), {"type": "Image", "fields": {"color": "#00000066"}}]},
        {"id": "callerText", "name": "Caller Text", "parent": "caller", "components": [
            rect([0, 0], [1, 1], [-16, 0], [-16, 0]), text("", 22, font="Fonts/OdudaSemiBold"),
            {"type": "EventText", "fields": {"eventName": "OnMiniGameCallerTextSet"}}]},
    ] + level_overlays() + [
        # The start overlay: the four uniform cards.
        {"id": "overlay", "name": "Start Overlay", "parent": "canvas", "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), {"type": "Image", "fields": {"color": "#00000055"}}]},
        {"name": "Choose Title", "parent": "overlay", "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 330], [500, 80]), text("Choose your uniform", 40),
            {"type": "Shadow", "fields": {}}]},
    ]
    positions = [[-120, 140], [120, 140], [-120, -150], [120, -150]]
    for (utype, _, _), pos in zip(UNIFORMS, positions):
        card = prefixed(load("UI/Uniform Cards/%s Card.template.json" % utype)["objects"], "card%s_" % utype)
        root = card[0]
        root["parent"] = "overlay"
        for c in root["components"]:
            if c["type"] == "RectTransform":
                c["fields"]["anchoredPosition"] = pos
            if c["type"] == "Button":
                # The caller text's label wakes (and starts listening) before the choice announces it.
                c["fields"]["onClick"] = [CLICK, call("caller", "SceneObject", "SetActive", True)] + c["fields"]["onClick"] + [
                    call("overlay", "SceneObject", "SetActive", False),
                    call("checkNone", "SceneObject", "SetActive", False),
                    call("game", "GameManager", "StarGamePlay")]
        objects += card
    # The way back to the Menu (and its shop) before a run begins: a button, and Escape (a phone's back
    # key) while the cards show.
    home = [call("menuButton", "SceneObject", "SetActive", False), call("game", "GameManager", "ReturnToMenu")]
    objects += button("menuButton", "Menu Button", "overlay", [0, -370], [240, 80], "Menu", "#FFFFFF", home,
                      sprite="Pictures/UI/ButtonBlue")
    objects.append({"name": "Back To Menu", "parent": "overlay", "components": [
        {"type": "Trigger", "fields": {"igniters": [{"type": "IgniterKey", "fields": {"key": "Escape"}}],
                                       "actions": [{"ref": "backToMenu"}]}},
        {"id": "backToMenu", "type": "ActionList", "fields": {"actions": [
            {"type": "ActionCallMethod", "fields": dict(c)} for c in home]}}]})
    # The level's end windows and the pop-ups over them are drawn on a canvas of their own above every
    # mini-game's interface (whose caller text and outcome panels would otherwise cover them).
    objects.append({"id": "windowsCanvas", "name": "Windows Canvas", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960],
                                      "sortingOrder": WINDOWS_SORTING_ORDER}}]})
    objects += panel("losePanel", "Lose Panel", "windowsCanvas", "Wrong uniform!", "#D83A2E")
    objects += button("retry", "Retry Button", "losePanelBox", [0, -90], [300, 110], "Retry", "#F2A33A",
                      [call("retry", "SceneObject", "SetActive", False), call("game", "GameManager", "Restart")])
    objects += reward_window()
    next_button = button("next", "Next Button", "win_rewardBox", [0, 30], [300, 100], "Next", "#3BB273",
                         [call("next", "SceneObject", "SetActive", False), call("nextFlow", "ActionList", "Execute")],
                         anchor=(0.5, 0))
    next_button[0]["active"] = False  # shown by the win flow once the offer is answered or the payout has begun
    objects += next_button
    popup = popup_window()
    popup[0]["parent"] = "windowsCanvas"
    objects += level_interface() + popup
    return {"objects": localize(objects)}


def layout_element(w=-1, h=-1, ignore=False):
    f = {"preferredWidth": w, "preferredHeight": h}
    if ignore:
        f["ignoreLayout"] = True
    return {"type": "LayoutElement", "fields": f}


def layout_group(kind, spacing=0, align="UpperCenter", padding=None, expand=False):
    f = {"spacing": spacing, "childAlignment": align, "childControlWidth": True, "childControlHeight": True,
         "childForceExpandWidth": expand, "childForceExpandHeight": False}
    if padding:
        f["padding"] = dict(zip(("left", "right", "top", "bottom"), padding))
    return {"type": kind, "fields": f}


def rich(t, size, color="#FFFFFF", font="Fonts/OdudaBold"):
    return {"type": "RichText", "fields": {"text": t, "fontSize": size, "color": color, "font": {"asset": font},
                                           "alignment": "Center"}}


def best_fit(label, smallest):
    """A Text component that shrinks its font (down to `smallest`) to stay on one line in its rectangle."""
    label["fields"].update({"resizeTextForBestFit": True, "resizeTextMinSize": smallest,
                            "resizeTextMaxSize": label["fields"]["fontSize"]})
    return label


def popup_window():
    """The pop-up window with every part a request can fill: the title bar, three descriptions, the
    picture with its background and label, three buttons (each an icon and a label, sized to them) in a
    row or a column, and the close button. The panel is the content column and takes its content's height;
    parts a request leaves empty are switched off and take no room."""
    def popup_button(i):
        bid = "popupButton%d" % i
        return [
            {"id": bid, "name": "Popup Button %d" % (i + 1), "parent": "popupRow", "components": [
                rect([0.5, 0.5], [0.5, 0.5], [0, 0], [200, 80]),
                {"type": "Image", "fields": {"sprite": {"asset": "Pictures/UI/Panel"}, "type": "Sliced",
                                             "color": "#2F88F9"}},
                {"type": "Button", "fields": {"targetGraphic": {"ref": bid}}},
                {"type": "CanvasGroup"},
                {"id": bid + "Shadow", "type": "Shadow", "fields": {"effectDistance": [0, -4]}},
                layout_group("HorizontalLayoutGroup", 8, "MiddleCenter", [22, 22, 20, 20])]},
            {"id": bid + "Icon", "name": "Popup Button %d Icon" % (i + 1), "parent": bid, "components": [
                rect([0.5, 0.5], [0.5, 0.5], [0, 0], [40, 40]), {"type": "Image", "fields": {"preserveAspect": True}},
                layout_element(40, 40)]},
            {"name": "Popup Button %d Label" % (i + 1), "parent": bid, "components": [
                rect([0.5, 0.5], [0.5, 0.5], [0, 0], [120, 40]), text("", 28)]},
        ]

    objects = [
        {"id": "popup", "name": "Popup Window", "parent": "canvas", "active": False, "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), {"type": "CanvasGroup"},
            layout_group("VerticalLayoutGroup", 0, "MiddleCenter"),
            {"type": "WindowPopup", "fields": {
                "canvasGroup": {"ref": "popup"}, "windowPanel": {"ref": "popupWindow"}, "panelImage": {"ref": "popupDim"},
                "titleBackground": {"ref": "popupTitleBg"}, "titleText": {"text": {"ref": "popupTitle"}},
                "topDescriptionText": {"text": {"ref": "popupTop"}},
                "middleDescriptionText": {"text": {"ref": "popupMiddle"}},
                "bottomDescriptionText": {"text": {"ref": "popupBottom"}},
                "popupImage": {"image": {"ref": "popupPicture"}, "background": {"ref": "popupPictureArea"},
                               "imageLayoutElement": {"ref": "popupPictureSize"},
                               "imageBGLayoutElement": {"ref": "popupPictureAreaSize"},
                               "text": {"text": {"ref": "popupPictureLabel"}}},
                "closeButton": {"ref": "popupClose"}, "windowVerticalLayoutGroup": {"ref": "popupColumn"},
                "horizontalButtonsPanel": {"ref": "popupRow"}, "verticalButtonsPanel": {"ref": "popupStack"},
                "buttons": [{"button": {"ref": "popupButton%d" % i}, "image": {"ref": "popupButton%dIcon" % i},
                             "canvasGroup": {"ref": "popupButton%d" % i}} for i in range(3)]}}]},
        {"id": "popupDim", "name": "Popup Dim", "parent": "popup", "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), {"type": "Image", "fields": {"color": "#00000080"}},
            layout_element(ignore=True)]},
        {"id": "popupWindow", "name": "Popup Panel", "parent": "popup", "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 0], [460, 400]),
            {"type": "Image", "fields": {"sprite": {"asset": "Pictures/UI/Panel"}, "type": "Sliced", "color": "#FFFFFF"}},
            dict(layout_group("VerticalLayoutGroup", 15, "UpperCenter", [0, 0, 0, 24]), id="popupColumn")]},
        {"id": "popupTitleBg", "name": "Popup Title Background", "parent": "popupWindow", "components": [
            rect([0, 1], [1, 1], [0, 0], [0, 90]), {"type": "Image", "fields": {"color": "#FFAC38"}}, layout_element(460, 90)]},
        {"id": "popupTitle", "name": "Popup Title", "parent": "popupTitleBg", "components": [
            rect([0, 0], [1, 1], [0, 0], [-80, 0]), rich("", 30)]},
        {"id": "popupTop", "name": "Popup Top Description", "parent": "popupWindow", "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 0], [420, 60]), rich("", 24, "#808080"), layout_element(420, 60)]},
        {"id": "popupPictureArea", "name": "Popup Picture Area", "parent": "popupWindow", "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 0], [150, 150]), {"type": "Image", "fields": {"color": "#EEF2F8"}},
            layout_group("HorizontalLayoutGroup", 10, "MiddleCenter"),
            dict(layout_element(150, 150), id="popupPictureAreaSize")]},
        {"id": "popupPicture", "name": "Popup Picture", "parent": "popupPictureArea", "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 0], [150, 150]), {"type": "Image", "fields": {"preserveAspect": True}},
            dict(layout_element(150, 150), id="popupPictureSize")]},
        {"id": "popupPictureLabel", "name": "Popup Picture Label", "parent": "popupPictureArea", "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 0], [150, 60]), rich("", 36), layout_element(150, 60)]},
        {"id": "popupMiddle", "name": "Popup Middle Description", "parent": "popupWindow", "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 0], [420, 110]), rich("", 30, "#808080"), layout_element(420, 110)]},
        {"id": "popupBottom", "name": "Popup Bottom Description", "parent": "popupWindow", "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 0], [420, 60]), rich("", 24, "#808080"), layout_element(420, 60)]},
        {"id": "popupRow", "name": "Popup Button Row", "parent": "popupWindow", "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 0], [420, 80]), layout_group("HorizontalLayoutGroup", 12, "MiddleCenter")]},
        {"id": "popupStack", "name": "Popup Button Column", "parent": "popupWindow", "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 0], [420, 180]), layout_group("VerticalLayoutGroup", 12, "UpperCenter")]},
    ]
    for i in range(3):
        objects += popup_button(i)
    objects += [
        {"id": "popupClose", "name": "Popup Close Button", "parent": "popupWindow", "components": [
            rect([1, 1], [1, 1], [-20, -23], [44, 44], [1, 1]), {"type": "Image", "fields": {"color": "#E74C3C"}},
            {"type": "Button", "fields": {"targetGraphic": {"ref": "popupClose"}, "onClick": [CLICK]}},
            layout_element(ignore=True)]},
        {"name": "Popup Close Mark", "parent": "popupClose", "components": [
            rect([0, 0], [1, 1], [0, 0], [-8, -8]), {"type": "Image", "fields": {"sprite": {"asset": "Pictures/UI/Close"},
                                                                            "raycastTarget": False}}]},
    ]
    return objects


UPGRADES = [("RunSpeed", "Run speed", " m/s", "upgrade.runspeed.text"),
            ("SteeringSpeed", "Steering", " deg/s", "upgrade.steering.text"),
            ("SalaryBonus", "Salary bonus", "x", "upgrade.salarybonus.text")]


def shop_window():
    """The shop (UI/Windows/Shop Window) with a row per upgrade: its picture, name, amount and level, and
    a buy button showing the price, greyed while the money does not cover it. A refused purchase says so
    in the message window. The shop's no-ads row removes ads for good, like the menu's button."""
    objects = prefixed(load("UI/Windows/Shop Window.template.json")["objects"], "shop_")
    objects[0].update(parent="canvas", active=False)
    for o in objects:
        if o.get("id") == "shop_closeButton":
            o["name"] = "Shop Close Button"
            o["components"][2]["fields"]["onClick"].insert(0, CLICK)
        if o.get("id") == "shop_noAdsRow":
            o["name"] = "Shop No Ads Button"
            o["components"].append({"type": "Button", "fields": {"onClick": [CLICK, call("noAdsFlow", "ActionList", "Execute")]}})
    for i, (key, label, suffix, tag) in enumerate(UPGRADES):
        rid = "shopRow%d" % i
        buy = rid + "Buy"
        objects += [
            {"id": rid, "name": label + " Row", "parent": "shop_shopBox", "components": [
                rect([0.5, 1], [0.5, 1], [0, -180 - 100 * i], [440, 90]),
                {"type": "Image", "fields": {"sprite": {"asset": "Pictures/UI/Panel"}, "type": "Sliced", "color": "#FFE3B0"}}]},
            {"id": rid + "Icon", "name": label + " Picture", "parent": rid, "components": [
                rect([0, 0.5], [0, 0.5], [12, 0], [64, 64], [0, 0.5]), {"type": "Image", "fields": {"preserveAspect": True}}]},
            {"name": label + " Label", "parent": rid, "components": [
                rect([0, 0.5], [0, 0.5], [88, 16], [196, 30], [0, 0.5]),
                best_fit(text(label, 24, "#203040", align="MiddleLeft"), 14),
                {"type": "LocalizedElement", "fields": {"key": {"tagId": tag}}}]},
            {"id": rid + "Amount", "name": label + " Amount", "parent": rid, "components": [
                rect([0, 0.5], [0, 0.5], [88, -18], [148, 28], [0, 0.5]),
                best_fit(text("", 20, "#506070", "Fonts/OdudaSemiBold", "MiddleLeft"), 12)]},
            {"id": rid + "Level", "name": label + " Level", "parent": rid, "components": [
                rect([0, 0.5], [0, 0.5], [244, -18], [50, 28], [0, 0.5]),
                text("", 20, "#506070", "Fonts/OdudaSemiBold", "MiddleLeft")]},
            {"id": buy, "name": label + " Buy Button", "parent": rid, "components": [
                rect([1, 0.5], [1, 0.5], [-12, 0], [130, 64], [1, 0.5]),
                {"type": "Image", "fields": {"sprite": {"asset": "Pictures/UI/Button"}, "type": "Sliced", "color": "#FFFFFF"}},
                {"type": "Button", "fields": {"onClick": [CLICK]}},
                {"type": "UpgradeUIController", "fields": {
                    "upgradeName": key, "amountSubFix": suffix, "iconSpriteName": key, "iconImage": {"ref": rid + "Icon"},
                    "upgradeCurrentAmountText": {"ref": rid + "Amount"}, "currentUpgradePriceText": {"ref": buy + "Price"},
                    "currentLevelText": {"ref": rid + "Level"}}},
                {"type": "UpgradeAffordability", "fields": {
                    "upgradeName": key, "onPurchaseRefused": [call("noMoneyFlow", "ActionList", "Execute")]}}]},
            {"id": buy + "Price", "name": label + " Price", "parent": buy, "components": [
                rect([0, 0], [1, 1], [0, 0], [0, 0]), text("", 26)]},
        ]
    objects.append({"name": "No Money Flow", "components": [{"id": "noMoneyFlow", "type": "ActionList", "fields": {
        "actions": [{"type": "ActionShowAutoCloseMessage", "fields": {
            "autoCloseTime": 2.5, "messageTagID": {"tagId": "shop.nomoney.text"}}}]}}]})
    return objects


def message_window():
    """The self-closing message (UI/Windows/Message Window) above the shop; a tap on it closes it early."""
    objects = prefixed(load("UI/Windows/Message Window.template.json")["objects"], "message_")
    objects[0].update(parent="canvas", active=False)
    for o in objects:
        if o.get("id") == "message_messagePanel":
            o["name"] = "Message Close Button"
            o["components"].append({"type": "Button", "fields": {"onClick": [
                CLICK, call("message_message", "WindowMessage", "Close")]}})
    return objects


def next_unlock(parent, y):
    """The next theme of the scene catalogue to unlock: its picture, its name and the progress towards it."""
    return [
        {"id": "unlock", "name": "Next Unlock", "parent": parent, "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, y], [440, 130]),
            {"type": "Image", "fields": {"sprite": {"asset": "Pictures/UI/Panel"}, "type": "Sliced", "color": "#FFFFFF"}},
            {"type": "NextUnlockDisplay", "fields": {
                "picture": {"ref": "unlockPicture"}, "nameLabel": {"ref": "unlockName"}, "progressFill": {"ref": "unlockFill"},
                "percentLabel": {"ref": "unlockPercent"}, "nameFormatTag": {"tagId": "unlock.next.text"},
                "allUnlockedTag": {"tagId": "unlock.all.text"}}}]},
        {"id": "unlockPicture", "name": "Next Unlock Picture", "parent": "unlock", "components": [
            rect([0, 0.5], [0, 0.5], [14, 0], [128, 96], [0, 0.5]), {"type": "Image", "fields": {"preserveAspect": True}}]},
        {"id": "unlockName", "name": "Next Unlock Name", "parent": "unlock", "components": [
            rect([0, 0.5], [0, 0.5], [156, 22], [270, 40], [0, 0.5]),
            best_fit(text("", 26, "#203040", align="MiddleLeft"), 14)]},
        {"name": "Next Unlock Bar", "parent": "unlock", "components": [
            rect([0, 0.5], [0, 0.5], [156, -26], [200, 26], [0, 0.5]), {"type": "Image", "fields": {"color": "#D8DEE8"}}]},
        {"id": "unlockFill", "name": "Next Unlock Fill", "parent": "unlock", "components": [
            rect([0, 0.5], [0, 0.5], [156, -26], [200, 26], [0, 0.5]),
            {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0, "color": "#5EC86B"}}]},
        {"id": "unlockPercent", "name": "Next Unlock Percent", "parent": "unlock", "components": [
            rect([0, 0.5], [0, 0.5], [364, -26], [70, 30], [0, 0.5]), text("", 22, "#203040", "Fonts/OdudaSemiBold", "MiddleLeft")]},
    ]


def menu_scene():
    objects = [
        {"name": "Events", "components": [{"type": "EventManager"}]},
        {"name": "Localization", "components": [{"type": "LocalizationManager"}]},
        {"name": "Levels", "components": [{"type": "LevelsManager"}]},
        {"id": "game", "name": "Game", "components": [{"type": "GameManager"}]},
        {"name": "Main Camera", "tag": "MainCamera", "placement": {"position": [0, 4, -8], "rotation": [15, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "backgroundColor": "#8FD3F4"}}]},
        {"name": "Ground", "placement": {"position": [0, -0.6, 40], "scale": [200, 0.2, 120]},
         "components": [{"type": "MeshRenderer", "fields": {"shape": "Box", "material": {"asset": "Materials/Ground"}}}]},
        {"id": "canvas", "name": "Canvas", "components": [
            {"type": "RectTransform"},
            {"type": "Canvas", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960]}}]},
        {"name": "Title", "parent": "canvas", "components": [
            rect([0.5, 0.5], [0.5, 0.5], [0, 250], [500, 140]), text("Kitout", 110), {"type": "Shadow", "fields": {}}]},
    ] + money_label() + [
    ]
    objects += services()
    # The windows: registered by the window manager, opened and closed by their buttons; pop-ups (the
    # free-coins offer, the rate pop-up) wait in the queue for the pop-up window. The back key closes the
    # top window as its close button would.
    objects += [
        {"name": "Interface Services", "components": [
            {"type": "DeferredCallRunner"},
            {"type": "UIStateManager", "fields": {"m_States": [{"asset": "UI/States/AllClosed"},
                                                             {"asset": "UI/States/PopUpOpen"}]}},
            {"type": "FontManager", "fields": {"fonts": [{"asset": "Fonts/OdudaBold"}, {"asset": "Fonts/OdudaRegular"},
                                                         {"asset": "Fonts/OdudaSemiBold"}]}},
            {"type": "UIAtlasController", "fields": {"uiAtlas": {"asset": "Pictures/Interface"}}},
            {"type": "BackKeyWindowCloser", "fields": {"windows": [
                {"window": {"ref": "popup"}, "closeButton": {"ref": "popupClose"}},
                {"window": {"ref": "message_message"}, "closeButton": {"ref": "message_messagePanel"}},
                {"window": {"ref": "settings"}, "closeButton": {"ref": "settingsClose"}},
                {"window": {"ref": "shop_shop"}, "closeButton": {"ref": "shop_closeButton"}}]}}]},
        {"name": "Windows", "components": [{"type": "WindowManager", "fields": {"_initialWindow": ""}}]},
    ]
    # The next theme to unlock and the shop, which sells the upgrades.
    objects += next_unlock("canvas", 90)
    objects += button("shopOpen", "Shop Button", "canvas", [0, -50], [260, 90], "Shop", "#FFFFFF",
                      [call("shop_shop", "WindowShop", "Open")], sprite="Pictures/UI/ButtonBlue")
    # Play begins the next level through the game manager (the scene catalogue, behind the fade).
    objects += button("play", "Play Button", "canvas", [0, -200], [320, 130], "Play", "#3BB273",
                      [call("play", "SceneObject", "SetActive", False), call("game", "GameManager", "LoadNextLevel")])
    objects += button("settingsOpen", "Settings Button", "canvas", [20, -20], [180, 60], "Settings", "#FFFFFF",
                      [call("settings", "WindowSettings", "Open")], anchor=(0, 1), sprite="Pictures/UI/ButtonBlue")
    # The free-coins offer: a share of the salary for a rewarded video, tappable while one is available.
    free = button("freeCoins", "Free Coins Button", "canvas", [20, -96], [180, 60], "Free coins", "#65DD58",
                  [], anchor=(0, 1))
    free[0]["components"].append({"type": "ButtonOpenPopupUIFreeCoins"})
    objects += free
    # The no-ads button removes ads for good; it is shown only while ads are still on.
    no_ads = button("noAds", "No Ads Button", "canvas", [-20, -96], [180, 60], "No ads", "#FFCC29",
                    [call("noAdsFlow", "ActionList", "Execute")], anchor=(1, 1))
    no_ads[0]["components"].append({"type": "RectAdBannerStateHandler"})
    objects += no_ads
    objects.append({"name": "No Ads Flow", "components": [{"id": "noAdsFlow", "type": "ActionList", "fields": {
        "actions": [{"type": "ActionRemoveAds"},
                    {"type": "ActionDisableObjectIfAdsRemoved", "fields": {"_targetObject": {"ref": "noAds"}}},
                    {"type": "ActionDisableObjectIfAdsRemoved", "fields": {"_targetObject": {"ref": "shop_noAdsRow"}}}]}}]})
    # Back on the menu after the first won level, the player is invited once to rate the game.
    objects.append({"name": "Rate Offer", "components": [
        {"type": "Trigger", "fields": {"igniters": [{"type": "IgniterStart"}], "actions": [{"ref": "rateList"}]}},
        {"id": "rateList", "type": "ActionList", "fields": {"actions": [{"type": "ActionBranch", "fields": {
            "conditions": [{"type": "ConditionVariable", "fields": {
                "variable": {"name": "CurrentLevel"}, "comparison": "GreaterOrEqual", "value": {"value": 1}}}],
            "actions": [{"type": "ActionShowNativeRatePopup", "fields": {"alreadyShownKey": "RatePopupShown"}}]}}]}}]})
    # The language button: each tap moves to the next language of the table; it shows the language's name.
    objects += [
        {"id": "language", "name": "Language Button", "parent": "canvas", "components": [
            rect([0.5, 0], [0.5, 0], [0, 120], [260, 80], [0.5, 0]),
            {"type": "Image", "fields": {"sprite": {"asset": "Pictures/UI/ButtonBlue"}, "color": "#FFFFFF"}},
            {"type": "Button", "fields": {"onClick": [CLICK, call("language", "LocalizationLanguageChangeUI", "SetNextLanguage")]}},
            {"type": "LocalizationLanguageChangeUI"}]},
        {"name": "Language Name", "parent": "language", "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]),
            {"type": "RichText", "fields": {"text": "English", "fontSize": 32, "font": {"asset": "Fonts/OdudaSemiBold"},
                                            "alignment": "Center", "color": "#FFFFFF"}}]},
    ]
    # The windows, drawn above the menu in this order: the shop, the settings (the sound switch, the next
    # language and close), the message, the pop-up on top.
    objects += shop_window()
    settings = windows_demo_objects("settings", "settingsCloseText")
    for o in settings:
        if o.get("id") == "languageButton":
            o["name"] = "Settings Language Button"
            for c in o["components"]:
                if c["type"] == "Button":
                    c["fields"]["onClick"].append(call("language", "LocalizationLanguageChangeUI", "SetNextLanguage"))
        if o.get("id") == "settingsClose":
            o["name"] = "Settings Close Button"
    objects += settings + message_window() + popup_window()
    return {"objects": localize(objects)}


def write(name, scene):
    with open(os.path.join(ROOT, name), "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("Level.scene.json", level_scene())
    write("Menu.scene.json", menu_scene())
