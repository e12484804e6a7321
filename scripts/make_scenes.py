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


def button(obj_id, name, parent, pos, size, label, color, on_click, active=True):
    return [
        {"id": obj_id, "name": name, "parent": parent, "components": [
            rect([0.5, 0.5], [0.5, 0.5], pos, size),
            {"type": "Image", "fields": {"sprite": {"asset": "Pictures/UI/Button"}, "color": color}},
            {"type": "Button", "fields": {"onClick": on_click}}]},
        {"name": name + " Label", "parent": obj_id, "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), text(label, 40)]},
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


def level_scene():
    objects = [
        {"name": "Events", "components": [{"type": "EventManager"}]},
        {"name": "Localization", "components": [{"type": "LocalizationManager"}]},
        {"name": "Levels", "components": [{"type": "LevelsManager"}]},
        {"id": "game", "name": "Game", "components": [{"type": "GameManager", "fields": {
            "OnGamePlayStart": [call("player", "PlayerCharacterCustom", "SetControllable", True)],
            "OnGamePlayEnd": [call("player", "PlayerCharacterCustom", "SetControllable", False)],
            "OnPlayerLose": [call("player", "PlayerCharacterCustom", "SetControllable", False),
                             call("losePanel", "SceneObject", "SetActive", True)],
            "OnPlayerWon": [call("player", "PlayerCharacterCustom", "SetControllable", False),
                            call("winPanel", "SceneObject", "SetActive", True)]}}]},
        # The road's level number is read when the road manager wakes, so the road waits inactive until
        # the start script has set "level" from the player's counter.
        {"id": "road", "name": "Road", "active": False,
         "components": [{"type": "RoadManager", "fields": {"finishChunk": {"template": "Road/Finish"}}}]},
        {"name": "Level Start", "components": [
            {"type": "Trigger", "fields": {"igniters": [{"type": "IgniterStart"}], "actions": [{"ref": "startList"}]}},
            {"id": "startList", "type": "ActionList", "fields": {"actions": [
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
            {"type": "MiniGameLauncher", "fields": {"offset": [0, 0, 12]}},
            {"type": "Trigger", "fields": {"igniters": [{"type": "IgniterVariableChange",
                                                         "fields": {"variable": {"name": "FinishReached"}}}],
                                           "actions": [{"ref": "finishList"}]}},
            {"id": "finishList", "type": "ActionList", "fields": {"actions": [
                {"type": "ActionCallMethod", "fields": {"target": {"ref": "game"}, "component": "GameManager",
                                                        "method": "EndGamePlay"}},
                {"type": "ActionCallMethod", "fields": {"target": {"ref": "launcher"}, "component": "MiniGameLauncher",
                                                        "method": "Launch"}}]}}]},
        # A mini-game reports its end by counting "MiniGamesWon" or "MiniGamesLost" up.
        {"name": "Mini Game Result", "components": [
            {"type": "Trigger", "fields": {"igniters": [{"type": "IgniterVariableChange",
                                                         "fields": {"variable": {"name": "MiniGamesWon"}}}],
                                           "actions": [{"ref": "wonList"}]}},
            {"id": "wonList", "type": "ActionList", "fields": {"actions": [
                {"type": "ActionCallMethod", "fields": {"target": {"ref": "game"}, "component": "GameManager",
                                                        "method": "PlayerWon", "argument": True}}]}},
            {"type": "Trigger", "fields": {"igniters": [{"type": "IgniterVariableChange",
                                                         "fields": {"variable": {"name": "MiniGamesLost"}}}],
                                           "actions": [{"ref": "lostList"}]}},
            {"id": "lostList", "type": "ActionList", "fields": {"actions": [
                {"type": "ActionCallMethod", "fields": {"target": {"ref": "game"}, "component": "GameManager",
                                                        "method": "PlayerWon", "argument": False}}]}}]},
        {"name": "Main Camera", "tag": "MainCamera", "placement": {"position": [0, 6, -6], "rotation": [24, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "backgroundColor": "#8FD3F4"}},
                        {"type": "CameraBrain"}]},
        {"name": "Follow Camera", "placement": {"position": [0, 6, -6], "rotation": [24, 0, 0]},
         "components": [{"type": "VirtualCamera", "fields": {"follow": {"ref": "player"}, "followOffset": [0, 5, -7],
                                                              "lens": {"fieldOfView": 60, "nearClipPlane": 0.3,
                                                                       "farClipPlane": 200}}}]},
        {"name": "Ground", "placement": {"position": [0, -0.6, 150], "scale": [200, 0.2, 420]},
         "components": [{"type": "MeshRenderer", "fields": {"shape": "Box", "material": {"asset": "Materials/Ground"}}}]},
    ]
    player = prefixed(load("Characters/Player.template.json")["objects"], "player_")
    player[0]["id"] = "player"
    player[0]["tag"] = "Player"
    player[0]["placement"] = {"position": [0, 1.01, 2]}
    for o in player:
        if o.get("parent") == "player_root":
            o["parent"] = "player"
        for c in o.get("components", []):
            c["fields"] = json.loads(json.dumps(c.get("fields", {})).replace('"player_root"', '"player"'))
    objects += player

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
        {"id": "money", "name": "Money", "parent": "canvas", "components": [
            rect([1, 1], [1, 1], [-20, -20], [180, 50], [1, 1]), {"type": "Image", "fields": {"color": "#00000066"}}]},
        {"name": "Money Text", "parent": "money", "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), text("$ 0", 30, "#FFD84A")]},
        {"id": "checklist", "name": "Checklist", "parent": "canvas", "components": [
            rect([0.5, 1], [0.5, 1], [0, -84], [460, 64], [0.5, 1]),
            {"type": "CanvasGroup", "fields": {"alpha": 0.85}},
            {"type": "Image", "fields": {"sprite": {"asset": "Pictures/UI/Button"}, "color": "#FFFFFF"}}]},
    ]
    for utype, label, color in UNIFORMS:
        cid = "check" + utype
        objects.append({"id": cid, "name": utype + " Checklist", "parent": "checklist", "active": False, "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), text(CHECKLIST[utype], 26, color, "Fonts/OdudaSemiBold")]})
        objects.append({"name": utype + " Checklist Switch", "components": [
            {"type": "EnableByUniformType", "fields": {"onUniformSet": "OnUniformSelected", "uniformType": utype,
                                                       "onSameUniformType": [call(cid, "SceneObject", "SetActive", True)]}}]})
    objects += [
        {"id": "checkNone", "name": "Checklist Hint", "parent": "checklist", "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), text("Pick your uniform", 26, "#203040", "Fonts/OdudaSemiBold")]},
        {"id": "caller", "name": "Caller", "parent": "canvas", "active": False, "components": [
            rect([0.5, 1], [0.5, 1], [0, -160], [480, 80], [0.5, 1]), {"type": "Image", "fields": {"color": "#00000066"}}]},
        {"id": "callerText", "name": "Caller Text", "parent": "caller", "components": [
            rect([0, 0], [1, 1], [-16, 0], [-16, 0]), text("", 22, font="Fonts/OdudaSemiBold"),
            {"type": "EventText", "fields": {"eventName": "OnMiniGameCallerTextSet"}}]},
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
                c["fields"]["onClick"] = [call("caller", "SceneObject", "SetActive", True)] + c["fields"]["onClick"] + [
                    call("overlay", "SceneObject", "SetActive", False),
                    call("checkNone", "SceneObject", "SetActive", False),
                    call("game", "GameManager", "StarGamePlay")]
        objects += card
    objects += panel("losePanel", "Lose Panel", "canvas", "Wrong uniform!", "#D83A2E")
    objects += button("retry", "Retry Button", "losePanelBox", [0, -90], [300, 110], "Retry", "#F2A33A",
                      [call("retry", "SceneObject", "SetActive", False), call("game", "GameManager", "Restart")])
    objects += panel("winPanel", "Win Panel", "canvas", "Well done!", "#2E9E4F")
    objects += button("next", "Next Button", "winPanelBox", [0, -90], [300, 110], "Next", "#3BB273",
                      [call("next", "SceneObject", "SetActive", False), call("game", "GameManager", "LoadNextLevel")])
    return {"objects": localize(objects)}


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
        {"id": "money", "name": "Money", "parent": "canvas", "components": [
            rect([1, 1], [1, 1], [-20, -20], [180, 50], [1, 1]), {"type": "Image", "fields": {"color": "#00000066"}}]},
        {"name": "Money Text", "parent": "money", "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]), text("$ 0", 30, "#FFD84A")]},
    ]
    # Play begins the next level through the game manager (the scene catalogue, behind the fade).
    objects += button("play", "Play Button", "canvas", [0, -200], [320, 130], "Play", "#3BB273",
                      [call("play", "SceneObject", "SetActive", False), call("game", "GameManager", "LoadNextLevel")])
    # The language button: each tap moves to the next language of the table; it shows the language's name.
    objects += [
        {"id": "language", "name": "Language Button", "parent": "canvas", "components": [
            rect([0.5, 0], [0.5, 0], [0, 120], [260, 80], [0.5, 0]),
            {"type": "Image", "fields": {"sprite": {"asset": "Pictures/UI/ButtonBlue"}, "color": "#FFFFFF"}},
            {"type": "Button", "fields": {"onClick": [call("language", "LocalizationLanguageChangeUI", "SetNextLanguage")]}},
            {"type": "LocalizationLanguageChangeUI"}]},
        {"name": "Language Name", "parent": "language", "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0]),
            {"type": "RichText", "fields": {"text": "English", "fontSize": 32, "font": {"asset": "Fonts/OdudaSemiBold"},
                                            "alignment": "Center", "color": "#FFFFFF"}}]},
    ]
    return {"objects": localize(objects)}


def write(name, scene):
    with open(os.path.join(ROOT, name), "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("Level.scene.json", level_scene())
    write("Menu.scene.json", menu_scene())
