"""Writes assets/Prefabs/UI/GameResultStage.json: the stage result screen."""
import os
from ui_builders import node, image, text, button, coin, exp_icon, write

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "Prefabs", "UI", "GameResultStage.json")
PANEL = (0.08, 0.1, 0.16, 0.94)


def reward_row(name, y, suffix, scale_label):
    return node(name, (520, 70), (0, y), children=[
        text("Label", scale_label, 28, (-200, 0), (120, 50)),
        coin("goldIcon" + suffix, (-110, 0)),
        text("RewardGold" + suffix, "0", 38, (-20, 0), (120, 50), (1, 0.86, 0.2, 1)),
        exp_icon("expIcon" + suffix, (80, 0)),
        text("RewardExp" + suffix, "0", 38, (170, 0), (120, 50), (0.6, 0.85, 1, 1)),
    ])


countdown_clip = {"type": "Animation", "clip": "UI_Commercial_Icon_01", "playAutomatically": False,
                  "clips": [{"name": "UI_Commercial_Icon_01", "length": 5,
                             "tracks": [{"path": "Timer", "property": "scale",
                                         "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 5, "value": [0, 1, 1]}]}]}]}

clear = node("StageClear", (640, 420), (0, 10), comps=[image(PANEL)], children=[
    text("Title", "STAGE CLEAR!", 54, (0, 160), (600, 70), (1, 0.86, 0.2, 1)),
    reward_row("Normal", 75, "", "REWARD"),
    reward_row("Triple", -5, "Triple", "x3"),
    button("GetTriple", "x3  (AD)", (-150, -140), (260, 84), (0.95, 0.55, 0.1, 1)),
    button("GetNormal", "GET", (150, -140), (260, 84)),
])

cont = node("StageContinue", (640, 420), (0, 10), comps=[image(PANEL)], children=[
    text("Title", "CONTINUE?", 54, (0, 160), (600, 70)),
    text("Hint", "Watch a video to fight on from this wave", 24, (0, 105), (600, 40), (1, 1, 1, 0.8)),
    node("Button_Continue", (340, 130), (0, -10), comps=[image((0.95, 0.55, 0.1, 1)), {"type": "Button"}, countdown_clip],
         children=[
             text("Text", "CONTINUE", 44, (0, 18), (340, 60)),
             text("Countdown", "5", 34, (0, -30), (100, 44), (1, 1, 1, 0.95)),
             node("Timer", (300, 10), (0, -58), comps=[image((1, 1, 1, 0.85), False)]),
         ]),
])

fail = node("StageFail", (640, 420), (0, 10), comps=[image(PANEL)], children=[
    text("Title", "STAGE FAILED", 54, (0, 120), (600, 70), (1, 0.4, 0.35, 1)),
    text("Hint", "Try again from the lobby", 26, (0, 50), (600, 40), (1, 1, 1, 0.8)),
])

root = node("GameResultStage", stretch=True, active=False, comps=[
    {"type": "FitDesignSize", "designSize": [680, 570]},
    image((0, 0, 0, 0.45)),
    {"type": "UI_GameResultStage",
     "StageClear": "StageClear", "StageFail": "StageFail", "StageContinue": "StageContinue",
     "goldIcon": "StageClear/Normal/goldIcon", "expIcon": "StageClear/Normal/expIcon",
     "RewardGold": "StageClear/Normal/RewardGold", "RewardExp": "StageClear/Normal/RewardExp",
     "goldIconTriple": "StageClear/Triple/goldIconTriple", "expIconTriple": "StageClear/Triple/expIconTriple",
     "RewardGoldTriple": "StageClear/Triple/RewardGoldTriple", "RewardExpTriple": "StageClear/Triple/RewardExpTriple",
     "GetTriple": "StageClear/GetTriple", "GetNormal": "StageClear/GetNormal",
     "Button_Continue": "StageContinue/Button_Continue", "countdownText": "StageContinue/Button_Continue/Countdown",
     "Button_Next": "Button_Next", "stageText": "StageText"},
], children=[
    text("StageText", "STAGE 1", 40, (0, 270), (600, 56)),
    clear, cont, fail,
    button("Button_Next", "NEXT", (0, -255), (280, 84), active=False),
])

write(OUT, root)
