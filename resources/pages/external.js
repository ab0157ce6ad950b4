// What both map pages share: the window's methods, the fields the window
// writes, the message shown instead of a map, and loading the provider's script.
"use strict";

// One of the window's methods; resolves to its answer.
function callWindow(method, arg) {
  const handlers = window.webkit && window.webkit.messageHandlers;
  if (!handlers || !handlers.external) return Promise.reject(new Error("no window"));
  return handlers.external.postMessage({ method: method, arg: arg === undefined ? null : arg });
}

function field(id) {
  const element = document.getElementById(id);
  return element ? element.value : "";
}

function numberField(id) {
  const value = parseFloat(field(id));
  return isNaN(value) ? 0 : value;
}

function showMessage(text) {
  const box = document.getElementById("message");
  box.textContent = text;
  box.hidden = false;
}

function mapConfig() {
  return window.xhMapConfig || {};
}

// The provider's script address with the query parameters added.
function scriptAddress(base, params) {
  let address = base;
  for (const name of Object.keys(params)) {
    if (params[name] === "") continue;
    address += (address.indexOf("?") < 0 ? "?" : "&") + name + "=" + encodeURIComponent(params[name]);
  }
  return address;
}

function scriptFailed() {
  showMessage("The map service's script could not be loaded (" + mapConfig().script +
              "). Check the network connection and the script address in the settings.");
}

// The configuration when the key and the script address are set; else
// the message naming the missing setting is shown and null returned.
function providerConfig(keySetting, scriptSetting) {
  const config = mapConfig();
  if (!config.key) {
    showMessage("No API key for the map service is set: add it as [GoogleMap] " + keySetting + " to the settings.");
    return null;
  }
  if (!config.script) {
    showMessage("No address of the map service's script is set ([GoogleMap] " + scriptSetting + " in the settings).");
    return null;
  }
  return config;
}
