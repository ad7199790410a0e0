// The online map: Leaflet with the tile layers of the program's settings. The program is
// `external` (over QWebChannel); it calls setBounds, setMode, setZoom, setMarkers and
// setMouse. The state lives in window.tuvoMap so that it can be inspected.
"use strict";

var tuvoMap = {
    map: null,
    external: null,
    layers: [],
    markers: [],
    dragging: false,
    markerRound: 0,
    loadedCalls: 0
};

function showNotice(text) {
    var notice = document.getElementById("notice");
    notice.textContent = text;
    notice.style.display = "block";
}

// Writes to the program, ignoring any failure.
function tell(name, value) {
    try {
        tuvoMap.external[name] = value;
    } catch (e) {
    }
}

// Calls a method of the program; the answer comes to a promise.
function ask(name) {
    var args = Array.prototype.slice.call(arguments, 1);
    return new Promise(function (resolve) {
        args.push(resolve);
        tuvoMap.external[name].apply(tuvoMap.external, args);
    });
}

function setMode(mode) {
    var map = tuvoMap.map;
    if (!map)
        return;
    tuvoMap.layers.forEach(function (layer) { map.removeLayer(layer); });
    tuvoMap.layers = [];
    var tiles = tuvoConfig.modes[mode];
    if (!tiles)
        return;
    tiles.addresses.forEach(function (address, i) {
        var layer = L.tileLayer(address, {
            maxZoom: 20,
            maxNativeZoom: 18,
            attribution: i === 0 ? tiles.attribution : ""
        });
        layer.on("tileerror", function () { showNotice(tuvoConfig.offline); });
        layer.addTo(map);
        tuvoMap.layers.push(layer);
    });
}

function setBounds(north, west, south, east) {
    var map = tuvoMap.map;
    var box = [[Number(south), Number(west)], [Number(north), Number(east)]];
    if (!map || box.some(function (p) { return !isFinite(p[0]) || !isFinite(p[1]); }))
        return;
    map.fitBounds(box, { animate: false });
}

function setZoom(level) {
    if (tuvoMap.map)
        tuvoMap.map.setZoom(level);
}

// The point under the pixel goes to the program, and back to a caller that asks for it.
function setMouse(x, y) {
    if (!tuvoMap.map)
        return null;
    var at = tuvoMap.map.containerPointToLatLng(L.point(x, y)).wrap();
    tell("MousePositionLatitude", at.lat);
    tell("MousePositionLongitude", at.lng);
    return [at.lat, at.lng];
}

function tellMarkerPosition(marker) {
    var at = marker.getLatLng().wrap();
    tell("MousePositionLatitude", at.lat);
    tell("MousePositionLongitude", at.lng);
}

function addMarker(i, lat, lng, caption) {
    var marker = L.marker([lat, lng], { draggable: true, title: caption });
    marker.tuvoNumber = i;
    marker.on("click", function () { tuvoMap.external.MarkerClicked(i); });
    marker.on("dragstart", function () {
        tuvoMap.dragging = true;
        tellMarkerPosition(marker);
    });
    marker.on("drag", function () { tellMarkerPosition(marker); });
    marker.on("dragend", function () {
        tuvoMap.dragging = false;
        var at = marker.getLatLng().wrap();
        tuvoMap.external.MarkerMoved(i, at.lat, at.lng);
    });
    marker.addTo(tuvoMap.map);
    tuvoMap.markers.push(marker);
}

// Rebuilds every marker from the program, then reports the page ready. A newer call
// overtakes an older one still collecting.
function setMarkers() {
    if (!tuvoMap.map || !tuvoMap.external)
        return;
    var round = ++tuvoMap.markerRound;
    ask("MarkerCount").then(function (count) {
        var wanted = [];
        for (var i = 0; i < count; ++i)
            wanted.push(Promise.all([i, ask("MarkerLatitude", i), ask("MarkerLongitude", i), ask("MarkerCaption", i)]));
        return Promise.all(wanted);
    }).then(function (found) {
        if (round !== tuvoMap.markerRound)
            return;
        tuvoMap.markers.forEach(function (marker) { tuvoMap.map.removeLayer(marker); });
        tuvoMap.markers = [];
        found.forEach(function (m) {
            if (m[1] !== -1000 && m[2] !== -1000)
                addMarker(m[0], m[1], m[2], m[3]);
        });
        ++tuvoMap.loadedCalls;
        tuvoMap.external.Loaded();
    });
}

function startWithProgram(external) {
    tuvoMap.external = external;
    var mode = external.MapTypeId;
    var map = L.map("map", { zoomControl: false, worldCopyJump: true, center: [0, 0], zoom: 2 });
    tuvoMap.map = map;
    setMode(typeof mode === "number" ? mode : 0);
    map.on("moveend", function () {
        var box = map.getBounds();
        tell("BoundsNorth", box.getNorthEast().lat);
        tell("BoundsWest", box.getSouthWest().lng);
        tell("BoundsSouth", box.getSouthWest().lat);
        tell("BoundsEast", box.getNorthEast().lng);
    });
    map.on("mousemove", function (e) {
        if (tuvoMap.dragging)
            return;
        var at = e.latlng.wrap();
        tell("MousePositionLatitude", at.lat);
        tell("MousePositionLongitude", at.lng);
    });
    map.on("zoomend", function () { tell("Zoom", map.getZoom()); });
    // The box the program chose before the page was ready; what the map then really shows
    // goes back through the handlers above.
    var north = external.BoundsNorth, west = external.BoundsWest;
    var south = external.BoundsSouth, east = external.BoundsEast;
    if (north !== undefined || west !== undefined || south !== undefined || east !== undefined)
        setBounds(north, west, south, east);
    setMarkers();
}

function startMap() {
    if (typeof L === "undefined" || typeof QWebChannel === "undefined" || typeof qt === "undefined") {
        document.getElementById("map").textContent = tuvoConfig.offline;
        return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
        startWithProgram(channel.objects.external);
    });
}
