// The first provider's page: the group's track as a red line, the played
// part as a blue line and a marker at the current point.
"use strict";

let map = null;
let marker = null;
let trackLine = null;
let playedLine = null;
let points = [];
let numbers = [];
let lastNumber = null;
let showInfo = 0;
let polling = false;

function lineOptions(path, colour) {
  return { path: path, strokeColor: colour, strokeOpacity: 0.5, strokeWeight: 4, map: map };
}

function placeMarkerAt(point) {
  if (marker) marker.setMap(null);
  marker = new google.maps.Marker({ position: point, map: map });
}

// Fetches the group's track and draws it; the window also calls it by name.
async function Createline() {
  if (field("flag_draw") !== "1" || !map) return;
  points = [];
  numbers = [];
  const data = await callWindow("JS2C_GetGPSData");
  if (!Array.isArray(data)) return;
  for (let i = 0; i + 2 < data.length; i += 3) {
    points.push({ lat: data[i], lng: data[i + 1] });
    numbers.push(data[i + 2]);
  }
  if (points.length <= 1) return;
  if (trackLine) trackLine.setMap(null);
  if (playedLine) playedLine.setMap(null);
  playedLine = null;
  trackLine = new google.maps.Polyline(lineOptions(points, "#FF0000"));
  placeMarkerAt(points[Math.min(Math.max(0, data[data.length - 1]), points.length - 1)]);
  lastNumber = null;
}

async function placeMarker() {
  if (field("flag_draw") !== "1" || points.length === 0) return;
  await callWindow("JS2C_GetrecMidindx");
  const number = parseInt(await callWindow("JS2C_GetJpgNum"), 10);
  if (number === lastNumber) return;
  lastNumber = number;
  let k = numbers.findIndex((n) => n > number);
  if (k < 0) k = points.length - 1;
  if (playedLine) playedLine.setMap(null);
  playedLine = new google.maps.Polyline(lineOptions(points.slice(0, k + 1), "#0000FF"));
  placeMarkerAt(points[k]);
  map.panTo(points[k]);
}

async function poll() {
  if (polling) return;
  const status = field("map_status").toLowerCase();
  if (status === "pause" || status === "stop") return;
  if (numberField("map_x") === 0 || numberField("map_y") === 0) return;
  polling = true;
  try {
    if (!trackLine) await Createline();
    await placeMarker();
  } finally {
    polling = false;
  }
}

function mapLoaded() {
  map = new google.maps.Map(document.getElementById("map"), {
    center: { lat: numberField("start_lat"), lng: numberField("start_lng") },
    zoom: 16,
    mapTypeId: google.maps.MapTypeId.ROADMAP,
    streetViewControl: true,
  });
  showInfo = numberField("map_showInfo");
  setInterval(poll, 2000);
}

// Called by the provider's script when it refuses the key.
function gm_authFailure() {
  showMessage("The map service refused the API key ([GoogleMap] GoogleKey in the settings).");
}

(function load() {
  const config = providerConfig("GoogleKey", "GoogleScript");
  if (!config) return;
  const script = document.createElement("script");
  script.src = scriptAddress(config.script, { key: config.key, callback: "mapLoaded" });
  script.onerror = scriptFailed;
  document.head.appendChild(script);
})();
