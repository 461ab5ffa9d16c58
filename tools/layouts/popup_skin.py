"""Writes assets/Scenes/Pieces/PopupSkin.json: the skin popup (the snapping list of characters,
the select / selected / locked / get buttons, the arrows and the unlock ring)."""
import os
from ui_builders import node, image, text, write

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "Scenes", "Pieces", "PopupSkin.json")
BACKDROP = (0.02, 0.03, 0.06, 0.6)
PANEL = (0.12, 0.15, 0.24, 1)
CARD = (0.08, 0.1, 0.17, 1)
GREEN = (0.18, 0.66, 0.32, 1)
GREY = (0.35, 0.37, 0.42, 1)
PURPLE = (0.55, 0.3, 0.85, 1)
GOLD = (1, 0.82, 0.2, 1)
BUTTON_Y = -262


def rounded(color, radius=16, raycast=True):
    c = image(color, raycast)
    c.update(shape=3, cornerRadius=radius)
    return c


def label(s, size):
    return node("Text", stretch=True, comps=[{"type": "Text", "text": s, "fontSize": size, "color": [1, 1, 1, 1]}])


def push(name, s, pos, color, size=(260, 80), clickable=True, active=False):
    comps = [rounded(color)] + ([{"type": "Button"}] if clickable else [])
    return node(name, size, pos, comps=comps, children=[label(s, 34)], active=active)


def model_anchor(name, pos, size, distance):
    return node(name, size, pos, comps=[{"type": "ModelView", "distance": distance, "height": 1.4,
                                         "lookHeight": 0.9, "fieldOfView": 28}])


# One entry, copied per character into the list's content (its refs are paths below itself
# once copied; here they are paths below the popup).
item = node("ItemTemplate", (480, 400), (0, 0), anchor=(0, 0.5), active=False,
            comps=[rounded(CARD, 24),
                   {"type": "UICharacterSkin", "characterPosEnable": "ItemTemplate/Owned",
                    "characterPosDisable": "ItemTemplate/Locked", "textCondition": "ItemTemplate/Condition",
                    "textName": "ItemTemplate/Name"}],
            children=[
                text("Name", "", 36, (0, 160), (440, 50), GOLD),
                model_anchor("Owned", (0, 0), (440, 310), 3.9),
                model_anchor("Locked", (0, 0), (440, 310), 5.2),
                text("Condition", "", 26, (0, -160), (440, 44), (0.85, 0.88, 1, 1)),
            ])

lst = node("List", (1200, 420), (0, 30),
           comps=[image((0, 0, 0, 0)), {"type": "RectMask"},
                  {"type": "ScrollView", "content": "List/Content", "horizontal": True, "vertical": False},
                  {"type": "UICharacterSkinScrollView", "contentsParent": "List/Content",
                   "contentsCenter": "List/Center", "ui_item": "ItemTemplate"}],
           children=[
               node("Content", (640, 420), (0, 0), anchor=(0, 0.5)),
               node("Center", (10, 10), (0, 0)),
           ])
lst["children"][0]["components"][0]["pivot"] = [0, 0.5]

effect = node("GetEffect", (0, 0), (0, 30), active=False, children=[
    node("Ring", (440, 440), (0, 0), comps=[image(GOLD, False), {"type": "UI_Shape", "ring": True, "thickness": 0.05}]),
    text("Text", "UNLOCKED!", 44, (0, 190), (500, 60), GOLD),
])

arrow = lambda name, s, x: node(name, (76, 96), (x, 30), comps=[rounded((0.2, 0.45, 0.85, 0.9), 18), {"type": "Button"}],
                                children=[label(s, 44)])

popup = node("Popup_Skin", stretch=True,
             comps=[{"type": "FitDesignSize", "designSize": [900, 640]}, image(BACKDROP),
                    {"type": "UI_PopupSkin", "itemList": "List", "ButtonSelectEnable": "ButtonSelectEnable",
                     "ButtonSelected": "ButtonSelected", "ButtonSelectLock": "ButtonSelectLock",
                     "ButtonBuy": "ButtonBuy", "ButtonGet": "ButtonGet", "getEffect": "GetEffect",
                     "buttonClose": "Close", "buttonLeft": "Left", "buttonRight": "Right"}],
             children=[
                 node("Panel", (1240, 700), (0, 0), comps=[rounded(PANEL, 26)]),
                 text("Title", "SKINS", 48, (0, 314), (600, 64), GOLD),
                 item,
                 lst,
                 effect,
                 arrow("Left", "<", -560),
                 arrow("Right", ">", 560),
                 push("ButtonSelectEnable", "SELECT", (0, BUTTON_Y), GREEN),
                 push("ButtonSelected", "SELECTED", (0, BUTTON_Y), (0.25, 0.4, 0.6, 1), clickable=False),
                 push("ButtonSelectLock", "LOCKED", (0, BUTTON_Y), GREY, clickable=False),
                 push("ButtonBuy", "BUY", (300, BUTTON_Y), (0.95, 0.55, 0.1, 1)),
                 push("ButtonGet", "GET (AD)", (300, BUTTON_Y), PURPLE),
                 node("Close", (64, 64), (598, 316), comps=[rounded((0.8, 0.28, 0.24, 1)), {"type": "Button"}],
                      children=[label("X", 34)]),
             ])

if __name__ == "__main__":
    write(OUT, popup)
