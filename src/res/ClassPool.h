#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace kindwater {

// Plain objects of one class, reused instead of made each time. T has OnSpawn and OnRecycle.
template <class T>
class ClassPool {
public:
    explicit ClassPool(int32_t max) : maxCount(max) {}

    std::unique_ptr<T> Spawn() {
        std::unique_ptr<T> obj;
        if (!pool.empty()) {
            obj = std::move(pool.back());
            pool.pop_back();
        } else {
            obj = std::make_unique<T>();
        }
        obj->OnSpawn();
        return obj;
    }

    // False when obj is missing or the pool is full: the object is then dropped without its
    // OnRecycle.
    bool Recycle(std::unique_ptr<T> obj) {
        if (!obj) return false;
        if (static_cast<int32_t>(pool.size()) >= maxCount) return false;
        obj->OnRecycle();
        pool.push_back(std::move(obj));
        return true;
    }

    void Release() { pool.clear(); }

    std::vector<std::unique_ptr<T>> pool;
    int32_t maxCount = 0;
};

}  // namespace kindwater
