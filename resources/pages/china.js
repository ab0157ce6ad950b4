// The second provider's page: a marker that follows the current position,
// converted from GPS coordinates to the map's own.
"use strict";

let map = null;
let marker = null;

function Createline() {}

function poll() {
  const x = numberField("map_x");
  const y = numberField("map_y");
  if (x === 0 || y === 0) return;
  BMap.Convertor.translate(new BMap.Point(x, y), 0, (point) => {
    marker.setPosition(point);
    map.panTo(point);
  });
}

(function start() {
  if (!providerConfig("ChinaKey", "ChinaScript")) return;
  if (typeof BMap === "undefined") {
    scriptFailed();
    return;
  }
  map = new BMap.Map("map");
  const centre = new BMap.Point(numberField("start_lng"), numberField("start_lat"));
  map.centerAndZoom(centre, 15);
  map.addControl(new BMap.MapTypeControl());
  map.addControl(new BMap.NavigationControl({ type: BMAP_NAVIGATION_CONTROL_SMALL }));
  map.enableScrollWheelZoom();
  marker = new BMap.Marker(centre);
  map.addOverlay(marker);
  setInterval(poll, 2000);
})();
