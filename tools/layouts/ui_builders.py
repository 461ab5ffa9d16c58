"""Small builders for interface templates (rect nodes, texts, buttons, coin and exp icons).

The result screens' layouts under assets/Prefabs/UI are written by the scripts next to this one,
so their numbers stay readable; run a script to rewrite its template."""
import json


def node(name, size=None, pos=(0, 0), anchor=(0.5, 0.5), comps=(), children=(), active=True, stretch=False):
    rt = {"type": "RectTransform"}
    if stretch:
        rt.update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    else:
        rt.update(anchorMin=list(anchor), anchorMax=list(anchor), anchoredPosition=list(pos), sizeDelta=list(size or (100, 40)))
    n = {"name": name, "components": [rt] + list(comps)}
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def image(color, raycast=True):
    c = {"type": "Image", "color": list(color)}
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(name, s, size, pos=(0, 0), box=(400, 50), color=(1, 1, 1, 1), anchor=(0.5, 0.5), shadow=True):
    comps = [{"type": "Text", "text": s, "fontSize": size, "color": list(color)}]
    if shadow:
        comps.append({"type": "UI_TextShadow"})
    return node(name, box, pos, anchor, comps)


def button(name, label, pos, size=(260, 80), color=(0.16, 0.68, 0.3, 1), extra=(), children=(), active=True):
    kids = [text("Text", label, 40, box=size)] + list(children)
    return node(name, size, pos, comps=[image(color), {"type": "Button"}] + list(extra), children=kids, active=active)


def coin(name, pos, size=56):
    """A gold coin: a yellow disc with a darker rim."""
    return node(name, (size, size), pos, comps=[image((1, 0.82, 0.18, 1), False), {"type": "UI_Shape"}],
                children=[node("Rim", stretch=True, comps=[image((0.8, 0.55, 0.05, 1), False),
                                                          {"type": "UI_Shape", "ring": True, "thickness": 0.14}])])


def exp_icon(name, pos, size=56):
    """The experience icon: a blue disc with "EXP" on it."""
    return node(name, (size, size), pos, comps=[image((0.25, 0.6, 1, 1), False), {"type": "UI_Shape"}],
                children=[text("Label", "EXP", 18, box=(size, size), shadow=False)])


def write(path, tree):
    with open(path, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")
