"""Pieces of Tiled map files (.tmj) shared by the level scripts."""


def tile_layer(lid, name, width, height, data, props=None):
    layer = {"id": lid, "name": name, "type": "tilelayer", "x": 0, "y": 0, "width": width, "height": height,
             "opacity": 1, "visible": True, "data": data}
    if props:
        layer["properties"] = [{"name": k, "type": "string", "value": v} for k, v in props.items()]
    return layer


def object_layer(lid, objects):
    return {"id": lid, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
            "opacity": 1, "visible": True, "objects": objects}


def level_map(width, height, tile, next_object, tileset, layers, props=None):
    """A normal platform level of `layers`, drawn with the tileset at the relative path `tileset`; `props`
    are more string properties of the level (e.g. its backgrounds)."""
    return {
        "type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
        "renderorder": "right-down", "infinite": False, "width": width, "height": height, "tilewidth": tile,
        "tileheight": tile, "backgroundcolor": "#9fd8ef", "compressionlevel": -1, "nextlayerid": len(layers) + 1,
        "nextobjectid": next_object,
        "properties": [{"name": "levelType", "type": "string", "value": "Normal"},
                       {"name": "controllerType", "type": "string", "value": "PLATFORM"}] +
                      [{"name": k, "type": "string", "value": v} for k, v in (props or {}).items()],
        "tilesets": [{"firstgid": 1, "source": tileset}],
        "layers": layers,
    }
