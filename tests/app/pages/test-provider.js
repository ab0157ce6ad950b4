// Stands in for the map provider's script in the tests: the objects the
// first provider's page uses, recording what the page draws in window.xhDrawn.
"use strict";
(function () {
  const drawn = { maps: [], lines: [], markers: [], pans: [] };
  window.xhDrawn = drawn;
  const point = (p) => ({ lat: p.lat, lng: p.lng });
  class Map {
    constructor(element, options) {
      drawn.maps.push({ center: point(options.center), zoom: options.zoom, type: options.mapTypeId,
                        streetView: options.streetViewControl });
    }
    panTo(p) { drawn.pans.push(point(p)); }
  }
  class Polyline {
    constructor(o) {
      this.record = { path: o.path.map(point), colour: o.strokeColor, opacity: o.strokeOpacity,
                      weight: o.strokeWeight, shown: o.map !== null && o.map !== undefined };
      drawn.lines.push(this.record);
    }
    setMap(m) { this.record.shown = m !== null; }
  }
  class Marker {
    constructor(o) {
      this.record = { position: point(o.position), shown: true };
      drawn.markers.push(this.record);
    }
    setMap(m) { this.record.shown = m !== null; }
  }
  window.google = { maps: { Map: Map, Polyline: Polyline, Marker: Marker, MapTypeId: { ROADMAP: "roadmap" } } };
  const address = new URL(document.currentScript.src);
  drawn.key = address.searchParams.get("key");
  const callback = address.searchParams.get("callback");
  if (callback) setTimeout(() => window[callback](), 0);
})();
