// Stands in for the map provider's script in the tests: the objects the
// first provider's page uses, recording what the page draws in window.xhDrawn.
"use strict";
(function () {
  const drawn = { maps: [], lines: [], markers: [], pans: [] };
  window.xhDrawn = drawn;
  const point = (p) => ({ lat: p.lat, lng: p.lng });
  const shown = [];
  let canvas = null;
  // Draws the shown lines and markers over the map's element, fitted to it,
  // so that a screenshot shows what the page drew.
  function paint() {
    if (!canvas) return;
    const c = canvas.getContext("2d");
    c.fillStyle = "#e8e4d8";
    c.fillRect(0, 0, canvas.width, canvas.height);
    const all = [];
    for (const item of shown) if (item.record.shown) all.push(...(item.record.path || [item.record.position]));
    if (all.length === 0) return;
    const lats = all.map((p) => p.lat), lngs = all.map((p) => p.lng);
    const minLat = Math.min(...lats), maxLat = Math.max(...lats), minLng = Math.min(...lngs), maxLng = Math.max(...lngs);
    const span = Math.max(maxLat - minLat, maxLng - minLng, 1e-6);
    const xy = (p) => [20 + (p.lng - minLng) / span * (canvas.width - 40),
                       canvas.height - 20 - (p.lat - minLat) / span * (canvas.height - 40)];
    for (const item of shown) {
      const r = item.record;
      if (!r.shown) continue;
      if (r.path) {
        c.strokeStyle = r.colour;
        c.globalAlpha = r.opacity;
        c.lineWidth = r.weight;
        c.beginPath();
        r.path.forEach((p, i) => (i ? c.lineTo(...xy(p)) : c.moveTo(...xy(p))));
        c.stroke();
      } else {
        c.globalAlpha = 1;
        c.fillStyle = "#d02020";
        c.beginPath();
        c.arc(...xy(r.position), 6, 0, 2 * Math.PI);
        c.fill();
      }
    }
  }
  class Map {
    constructor(element, options) {
      canvas = document.createElement("canvas");
      canvas.width = element.clientWidth;
      canvas.height = element.clientHeight;
      element.appendChild(canvas);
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
      shown.push(this);
      paint();
    }
    setMap(m) { this.record.shown = m !== null; paint(); }
  }
  class Marker {
    constructor(o) {
      this.record = { position: point(o.position), shown: true };
      drawn.markers.push(this.record);
      shown.push(this);
      paint();
    }
    setMap(m) { this.record.shown = m !== null; paint(); }
  }
  window.google = { maps: { Map: Map, Polyline: Polyline, Marker: Marker, MapTypeId: { ROADMAP: "roadmap" } } };
  const address = new URL(document.currentScript.src);
  drawn.key = address.searchParams.get("key");
  const callback = address.searchParams.get("callback");
  if (callback) setTimeout(() => window[callback](), 0);
})();
